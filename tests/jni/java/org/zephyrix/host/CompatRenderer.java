package org.zephyrix.host;

/** The host's alternative renderer binding: it only reports the surface size. */
public final class CompatRenderer {
    private CompatRenderer() {}

    public static native void nativeInit(int width, int height);
}
