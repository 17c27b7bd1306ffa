// What a front end provides to the machine: key feeding, a blocking wait and the screen
// refresh. A front end owns no program state; the machine calls it as follows.
//
//   Start(m)        once, when the machine is created (enter raw mode, open a window...).
//   PollKeys(m)     never blocks: hand every key that has arrived to m.FeedKey().
//   WaitForKeys(m)  blocks until at least one key has been handed to m.FeedKey(); it must
//                   sleep (poll(2), an event wait), never spin. May throw when no key can
//                   come any more (input closed, key script ended).
//   Refresh(m)      show m.text() (and, for a window front end, the graphic page); called
//                   on every cursor command of the display controller and before a wait.
//   Stop()          once, at program end or from the destructor; restores the terminal or
//                   closes the window. Must be safe to call twice.
//   ReleaseTerminal(why)  hands the terminal the program was started from to an outside
//                   program (normal screen, the user's own mode); false with the reason when
//                   there is none to hand over. Nothing is drawn until TakeTerminal.
//   TakeTerminal(m) takes it back after ReleaseTerminal: the program's mode, its screen
//                   and a full redraw.
//   ShowLastScreen(t) after Stop: leaves the rows of t that hold text on the normal screen
//                   (the terminal), so that what the program showed last stays readable.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace kvx {

class Machine;
class TextScreen;

// A computation polls for keys in its inner loops (the solver once an equation): a front
// end asks its terminal or window at most once in this time, so a key waits no longer.
inline constexpr long kKeyPollIntervalUs = 1000;

class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    virtual void Start(Machine&) {}
    virtual void PollKeys(Machine& m) = 0;
    virtual void WaitForKeys(Machine& m) = 0;
    virtual void Refresh(Machine& m) = 0;
    virtual void Stop() {}
    virtual bool ReleaseTerminal(std::string& why);
    virtual void TakeTerminal(Machine& m);
    virtual void ShowLastScreen(const TextScreen&) {}
    virtual const char* name() const = 0;
};

// No key can come any more (key script used up, terminal input closed).
class InputEnded : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a program shows: the text screen alone, or the graphic screen under it.
enum class Display { kText, kGraphics };

// The front end the platform chooses, the same way for every program: KVX_FRONTEND=window|
// terminal|headless forces one. Else for Display::kGraphics the window where a display is
// there (DISPLAY or WAYLAND_DISPLAY, the window built in) and it opens (SDL2 loads then);
// else the terminal when standard input and output are terminals; else headless with the
// keys of KVX_KEYS (key script notation, platform/key_script.h). A forced window that
// cannot open falls back the same way.
std::unique_ptr<FrontEnd> MakeFrontEnd(Display display = Display::kText);

} // namespace kvx
