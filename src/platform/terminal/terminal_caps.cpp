// Kept apart from the rest of the front end: the terminfo header defines
// macros with everyday names.
#include "platform/terminal/terminal_caps.h"

#include <curses.h>
#include <term.h>

namespace ohm {
namespace {

// A string capability without its padding marks ($<5>); empty when absent.
std::string capability(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    std::string out;
    for (const char* p = s; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            while (*p && *p != '>') ++p;
            if (!*p) break;
            continue;
        }
        out += *p;
    }
    return out;
}

std::vector<KeyCapability> keyCapabilities() {
    std::vector<KeyCapability> keys;
    for (const std::string& name : terminfoKeyNames()) {
        char* s = tigetstr(const_cast<char*>(name.c_str()));
        if (s != nullptr && s != reinterpret_cast<char*>(-1) && *s != '\0') keys.push_back({name, s});
    }
    return keys;
}

}  // namespace

TerminalCaps readTerminalCaps(int fd, const char* term, bool withKeys) {
    TerminalCaps caps;
    int error = 0;
    if (setupterm(term, fd, &error) != OK) return caps;
    caps.known = true;
    caps.addressable = !capability("cup").empty();
    const int n = tigetnum(const_cast<char*>("colors"));
    caps.colours = n > 0 ? n : 1;
    caps.enterAltScreen = capability("smcup");
    caps.leaveAltScreen = capability("rmcup");
    caps.altScreen = !caps.enterAltScreen.empty();
    const std::string civis = capability("civis"), cnorm = capability("cnorm");
    if (!civis.empty()) caps.hideCursor = civis;
    if (!cnorm.empty()) caps.showCursor = cnorm;
    // Without a way of its own to hide the cursor the ANSI one is used, so
    // its ANSI counterpart must show it again.
    if (civis.empty() && caps.showCursor.find("\x1b[?25h") == std::string::npos) caps.showCursor += "\x1b[?25h";
    caps.keypadOn = capability("smkx");
    caps.keypadOff = capability("rmkx");
    if (std::string s = capability("sgr0"); !s.empty()) caps.resetAttributes = s;
    caps.defaultColours = capability("op");
    if (std::string s = capability("bel"); !s.empty()) caps.bellSequence = s;
    caps.mouse = !capability("kmous").empty();
    if (withKeys) caps.keys = keyCapabilities();
    del_curterm(cur_term);
    return caps;
}

std::vector<KeyCapability> readTerminalKeys(int fd, const char* term) {
    int error = 0;
    if (setupterm(term, fd, &error) != OK) return {};
    std::vector<KeyCapability> keys = keyCapabilities();
    del_curterm(cur_term);
    return keys;
}

}  // namespace ohm
