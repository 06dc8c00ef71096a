package org.zephyrix.host;

/** Test-only natives that read the game library's state and make it call Java. */
final class Probe {
    private Probe() {}

    static native String identity(String which);

    static native String resources(String folder);

    static native int folderCount();

    static native boolean resourcesListed();

    static native int netType();

    static native int focusCount();

    static native int[] screen();

    static native long application();

    static native String runningLayer();

    static native boolean playMusic(String file);

    static native boolean musicPlaying();

    static native void vibrate(int value, boolean fromOwnThread);

    static native void exitGame();

    static native boolean callMissing(String cls, String method);
}
