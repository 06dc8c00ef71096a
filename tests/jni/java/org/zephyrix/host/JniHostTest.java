package org.zephyrix.host;

import java.io.File;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

/**
 * Plays the phone's Java host on the desktop JVM: loads the game library, calls its native
 * methods in the order a phone does and checks what they did.
 *
 * <p>Arguments: the game library, the probe library, the asset folder. Exit status 0 when
 * every check holds.
 */
public final class JniHostTest {
    private static int failures = 0;

    private JniHostTest() {}

    private static void check(boolean ok, String what) {
        if (!ok) {
            ++failures;
            System.err.println("FAIL: " + what);
        }
    }

    private static void checkEq(Object expected, Object actual, String what) {
        check(expected.equals(actual), what + ": expected <" + expected + "> got <" + actual + ">");
    }

    /** Every folder below `root` ("test/spine" for nested ones) with its files, comma-separated. */
    private static Map<String, String> listAssets(File root) {
        Map<String, String> folders = new TreeMap<>();
        List<File> pending = new ArrayList<>(Arrays.asList(listed(root)));
        while (!pending.isEmpty()) {
            File f = pending.remove(pending.size() - 1);
            if (!f.isDirectory() || f.getName().startsWith(".")) continue;
            List<String> files = new ArrayList<>();
            for (File child : listed(f)) {
                if (child.isDirectory()) {
                    pending.add(child);
                } else if (!child.getName().startsWith(".")) {
                    files.add(child.getName());
                }
            }
            files.sort(null);
            String rel = root.toPath().relativize(f.toPath()).toString().replace('\\', '/');
            folders.put(rel, String.join(",", files));
        }
        return folders;
    }

    private static File[] listed(File dir) {
        File[] files = dir.listFiles();
        return files == null ? new File[0] : files;
    }

    public static void main(String[] args) {
        if (args.length != 3) {
            System.err.println("usage: JniHostTest GAME_LIBRARY PROBE_LIBRARY ASSET_DIR");
            System.exit(2);
        }
        // Library load: JNI_OnLoad runs.
        System.load(new File(args[0]).getAbsolutePath());
        System.load(new File(args[1]).getAbsolutePath());
        checkEq(0L, Probe.application(), "no application object before the surface");
        checkEq(0, Probe.focusCount(), "focus counter at load");

        // The activity starts: identity, network type and the asset listing.
        NativeBridge.setDeviceID("358240051111110");
        NativeBridge.setSDPath("/sdcard/zephyrix");
        NativeBridge.setAppIdentity("app-2041", "chan-07", "1.4.2");
        NativeBridge.setNetType(3);
        Map<String, String> assets = listAssets(new File(args[2]));
        check(resourcesNotListedYet(), "the listing is not over before resForeachEnd");
        for (Map.Entry<String, String> e : assets.entrySet()) {
            NativeBridge.setResource(e.getKey(), e.getValue());
        }
        NativeBridge.resForeachEnd();

        checkEq("358240051111110", Probe.identity("deviceId"), "device id");
        checkEq("/sdcard/zephyrix", Probe.identity("sdPath"), "SD path");
        checkEq("app-2041", Probe.identity("appId"), "app id");
        checkEq("chan-07", Probe.identity("channel"), "channel");
        checkEq("app-2041", Probe.identity("statsAppId"), "statistics app id");
        checkEq("chan-07", Probe.identity("statsChannel"), "statistics channel");
        checkEq("1.4.2", Probe.identity("statsVersion"), "statistics version");
        checkEq(2, Probe.netType(), "operator code of net type 3");
        NativeBridge.setNetType(9);
        checkEq(4, Probe.netType(), "operator code of an unknown net type");
        check(Probe.resourcesListed(), "the listing is over");
        checkEq(assets.size(), Probe.folderCount(), "number of folders stored");
        check(assets.containsKey("pause") && assets.containsKey("test/spine"),
            "the asset folder has pause and test/spine");
        for (String folder : new String[] {"pause", "test/spine", "game"}) {
            checkEq(assets.getOrDefault(folder, ""), Probe.resources(folder), "files of " + folder);
        }
        checkEq("", Probe.resources("never-reported"), "files of a folder never reported");

        // The surface is created: the engine starts into the start-up scene.
        EngineRenderer.nativeInit(720, 1280);
        long app = Probe.application();
        check(app != 0, "the surface creates the application object");
        checkEq(Arrays.toString(new int[] {720, 1280, 720, 1280, 1}),
            Arrays.toString(Probe.screen()), "screen record");
        EngineRenderer.nativeRender();
        checkEq("GameStartUpScene", Probe.runningLayer(), "first frame");
        EngineRenderer.nativeRender();
        checkEq("GameMenuLayer", Probe.runningLayer(), "after the first tick");

        // The surface comes back after a context loss; the alternative binding reports too.
        EngineRenderer.nativeInit(1080, 1920);
        CompatRenderer.nativeInit(320, 480);
        checkEq(app, Probe.application(), "no second application object");
        checkEq(Arrays.toString(new int[] {720, 1280, 720, 1280, 1}),
            Arrays.toString(Probe.screen()), "the first size stays");

        // Window focus and audio.
        boolean audio = Probe.playMusic("ogg/music_menu0.ogg");
        Object[][] focus = {
            {"activity", false, -1, false},
            {"activity", false, -2, false},
            {"activity", true, 1, true},
            {"dialog", true, 2, true},
            {"dialog", false, 1, true},
            {"activity", false, 0, false},
            {"activity", true, 1, true},
        };
        for (Object[] step : focus) {
            if (step[0].equals("activity")) {
                EngineActivity.nativeOnWindowFocusChanged((Boolean) step[1]);
            } else {
                TextInputDialog.nativeOnWindowFocusChanged((Boolean) step[1]);
            }
            String what = step[0] + (((Boolean) step[1]) ? " gains" : " loses") + " focus";
            checkEq(step[2], Probe.focusCount(), what + ": counter");
            if (audio) checkEq(step[3], Probe.musicPlaying(), what + ": music playing");
        }
        if (!audio) System.err.println("note: no audio device; music checks skipped");

        // Background and back.
        EngineRenderer.nativeOnPause();
        if (audio) check(!Probe.musicPlaying(), "music paused in the background");
        EngineRenderer.nativeOnResume();
        if (audio) check(Probe.musicPlaying(), "music back in the foreground");

        // The game calls Java: from the caller's thread and from a thread of its own.
        Probe.vibrate(42, false);
        Probe.vibrate(7, true);
        checkEq(Arrays.asList(42, 7), EngineActivity.vibrations, "vibrations reaching Java");
        Probe.exitGame();
        checkEq(1, MainActivity.exitCalls, "exitGame reaching Java");
        check(!Probe.callMissing("org/zephyrix/host/MainActivity", "noSuchMethod"),
            "a missing method is skipped");
        check(!Probe.callMissing("org/zephyrix/host/NoSuchClass", "exitGame"),
            "a missing class is skipped");

        // The host closes the game.
        NativeBridge.onExitGame();
        EngineRenderer.nativeRender();
        checkEq("ended", Probe.runningLayer(), "onExitGame ends the director");

        if (failures > 0) {
            System.err.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("JNI host test: all checks passed");
    }

    private static boolean resourcesNotListedYet() { return !Probe.resourcesListed(); }
}
