#pragma once
// What the game asks of the device: open a store or web page, quit, the device model, whether the
// network is reachable.
#include <functional>
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
public:
    // Opens an https page or a "market://details?id=PACKAGE" link with the window backend's opener
    // (SDL_OpenURL, no shell in between); a headless run only logs it. Anything else is refused
    // and logged. Returns whether it was handed on.
    static bool OpenURL(const std::string& url);
    static bool IsAllowedURL(const std::string& url);
    // Replaces the opener (tests record what was opened). Empty: the backend's opener.
    static void SetURLOpener(std::function<void(const std::string&)> opener);

    static void Quit();

    // A non-loopback network interface is up; GAME_NETWORK=offline|online overrides it.
    static NetworkReachability internetReachability();
    static std::string deviceModel();

    // The app going to the background (true) and coming back (false), on the main thread. The
    // window reports being minimised and restored, a full-screen ad its opening and closing; tests
    // call NotifyPause themselves. Each pause is ended by its own resume: the app is paused while
    // any is open, and the listeners hear only the first pause and the last resume. While paused
    // the game's clock stands still (real and unscaled time go on), as on a phone, where a paused
    // app runs no frame.
    static int AddPauseListener(std::function<void(bool paused)> listener);
    static void RemovePauseListener(int id);
    static void NotifyPause(bool paused);
    static bool isPaused();
};

} // namespace engine
