package org.zephyrix.host;

import java.util.ArrayList;
import java.util.List;

/** The engine's activity: window focus in, vibration out (recorded here). */
public final class EngineActivity {
    private EngineActivity() {}

    public static native void nativeOnWindowFocusChanged(boolean hasFocus);

    /** Every value the game asked to vibrate with, in order. */
    public static final List<Integer> vibrations = new ArrayList<>();

    public static synchronized void displayVibrate(int value) { vibrations.add(value); }
}
