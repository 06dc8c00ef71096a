#pragma once

// The host's network operator code and the way out of the application.
class MorvantStats {
public:
    // The host's main activity Java class, which offers "exitGame".
    static constexpr const char* kMainActivityClass = "org/zephyrix/host/MainActivity";

    // Logs "net type = %d" and stores the operator code: 0, 1, 2, 3 for the types 1, 2,
    // 3, 4 and 4 for any other type.
    static void setNetType(int type);
    static int getNetType() { return s_netType; }
    // The host reports that the game is closing: ends the director.
    static void onExitGame();
    // Asks the host to end the application.
    static void exitGame();

private:
    static int s_netType;
};
