package org.zephyrix.host;

/** What the host hands the game library: identity, network type, the asset listing. */
public final class NativeBridge {
    private NativeBridge() {}

    public static native void setDeviceID(String id);

    public static native void setSDPath(String path);

    public static native void setAppIdentity(String appId, String channel, String version);

    public static native void setResource(String folder, String files);

    public static native void resForeachEnd();

    public static native void setNetType(int type);

    public static native void onExitGame();
}
