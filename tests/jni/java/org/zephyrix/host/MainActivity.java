package org.zephyrix.host;

/** The host's main activity; the game asks it to end the application (recorded here). */
public final class MainActivity {
    private MainActivity() {}

    public static int exitCalls = 0;

    public static synchronized void exitGame() { ++exitCalls; }
}
