// The advisor's script commands: `advise` prints the advice on the position
// on the screen, `review` the review of the games so far (what
// `quintroce --review` prints at the end of its script).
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

static BOOL CALLBACK TakesNoArguments(const char* arguments) { return arguments[0] == 0; }

static int CALLBACK AdviseCommand(const char* arguments, char* reply, int replySize) {
    (void)arguments;
    AdvisorPosition position;
    AdvisorAdvice advice;
    ReadAdvisorPosition(AppState.MainWindow, &position);
    AdviseOn(&position, &advice);
    return Reply(AdviceJson(&advice), reply, replySize);
}

// A script that reviews: from its start, every decision counts.
static void CALLBACK PrepareReview(const char* arguments) {
    (void)arguments;
    KeepEveryDecision();
}

static int CALLBACK ReviewCommand(const char* arguments, char* reply, int replySize) {
    (void)arguments;
    std::string text = ReviewText();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return Reply(text, reply, replySize);
}

void WINAPI RegisterScriptExtensions(void) {
    static const WINSCRIPTCOMMAND kAdvise = {"advise", TakesNoArguments, NULL, AdviseCommand};
    static const WINSCRIPTCOMMAND kReview = {"review", TakesNoArguments, PrepareReview, ReviewCommand};
    WinLayerAddScriptCommandEx(&kAdvise);
    WinLayerAddScriptCommandEx(&kReview);
}
