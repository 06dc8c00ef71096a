package org.zephyrix.host;

/** The engine's text-input dialog, which takes the window focus while it is open. */
public final class TextInputDialog {
    private TextInputDialog() {}

    public static native void nativeOnWindowFocusChanged(boolean hasFocus);
}
