package org.zephyrix.host;

/** The engine's GL renderer: reports the surface and drives the frames. */
public final class EngineRenderer {
    private EngineRenderer() {}

    public static native void nativeInit(int width, int height);

    public static native void nativeRender();

    public static native void nativeOnPause();

    public static native void nativeOnResume();

    public static native void nativeKeyBack();
}
