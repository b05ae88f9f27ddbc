// The advisor's script commands: `advise` prints the advice on the position
// on the screen, `review` the review of the games so far (what
// `quintroce --review` prints at the end of its script), `review json` the
// same for programs.
#include <windows.h>
#include <winlayer.h>

#include <cstring>
#include <string>

#include "advisor/advice.h"
#include "advisor/decisions.h"
#include "advisor/review.h"
#include "app/app_state.h"

// Copies the reply, as much as fits; returns its whole length.
static int Reply(const std::string& text, char* reply, int replySize) {
    if (reply && replySize > 0) {
        size_t copied = text.size() < (size_t)replySize ? text.size() : (size_t)replySize - 1;
        std::memcpy(reply, text.data(), copied);
        reply[copied] = 0;
    }
    return (int)text.size();
}

static int CALLBACK AdviseCommand(const char* arguments, char* reply, int replySize) {
    if (arguments[0] != 0) return -1;
    if (!reply) return 0;
    AdvisorPosition position;
    AdvisorAdvice advice;
    ReadAdvisorPosition(AppState.MainWindow, &position);
    AdviseOn(&position, &advice);
    return Reply(AdviceJson(&advice), reply, replySize);
}

// `review` in words, `review json` for programs.
static int CALLBACK ReviewCommand(const char* arguments, char* reply, int replySize) {
    const BOOL json = std::strcmp(arguments, "json") == 0;
    if (arguments[0] != 0 && !json) return -1;
    // Checked while the script is read: from its start, every decision counts.
    if (!reply) {
        KeepEveryDecision();
        return 0;
    }
    std::string text = json ? ReviewJson() : ReviewText();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return Reply(text, reply, replySize);
}

void WINAPI RegisterScriptExtensions(void) {
    // Both only read: during the celebration the line after them must not
    // wait for an idle moment that comes only when it ends.
    WinLayerAddReadingScriptCommand("advise", AdviseCommand);
    WinLayerAddReadingScriptCommand("review", ReviewCommand);
}
