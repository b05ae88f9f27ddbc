// The advisor's script commands: `advise` prints the advice on the position
// on the screen, `review` the review of the games so far; and its option
// `--review FILE`, which replays the script FILE and ends it with `review`.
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

static const char* CALLBACK ReviewLine(void) { return "review"; }

static const char* CALLBACK TakeReviewOption(const char* file) {
    if (!file[0]) return "a file name, or - for standard input";
    WinLayerReplayScript(file, ReviewLine);
    return NULL;
}

void WINAPI RegisterScriptExtensions(void) {
    static const WINSCRIPTCOMMAND kAdvise = {"advise", TakesNoArguments, NULL, AdviseCommand};
    static const WINSCRIPTCOMMAND kReview = {"review", TakesNoArguments, PrepareReview, ReviewCommand};
    static const WINPROGRAMOPTION kReviewOption = {
        "--review", "FILE", "replay the script FILE headless and review every decision", "--review FILE [--seed N]",
        TakeReviewOption};
    WinLayerAddScriptCommandEx(&kAdvise);
    WinLayerAddScriptCommandEx(&kReview);
    WinLayerAddProgramOption(&kReviewOption);
}
