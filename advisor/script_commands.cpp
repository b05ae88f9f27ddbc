// The advisor's script commands: `advise` prints the advice on the position
// on the screen, `review` the review of the games so far, `review json` the
// same for programs; and its options `--review FILE`, which replays the
// script FILE and ends it with `review`, and `--json`, which makes that
// `review json`.
#include <windows.h>
#include <winlayer.h>

#include <cstring>
#include <string>

#include "advisor/script_commands.h"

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

// `review` in words, `review json` for programs.
static BOOL CALLBACK CheckReview(const char* arguments) {
    return arguments[0] == 0 || std::strcmp(arguments, "json") == 0;
}

// A script that reviews: from its start, every decision counts.
static void CALLBACK PrepareReview(const char* arguments) {
    (void)arguments;
    KeepEveryDecision();
}

static int CALLBACK ReviewCommand(const char* arguments, char* reply, int replySize) {
    std::string text = std::strcmp(arguments, "json") == 0 ? ReviewJson() : ReviewText();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return Reply(text, reply, replySize);
}

static BOOL g_reviewing = FALSE;
static BOOL g_reviewAsJson = FALSE;

static const char* CALLBACK ReviewLine(void) { return g_reviewAsJson ? "review json" : "review"; }

static const char* CALLBACK TakeReviewOption(const char* file) {
    if (!file[0]) return "a file name, or - for standard input";
    g_reviewing = TRUE;
    WinLayerReplayScript(file, ReviewLine);
    return NULL;
}

static const char* CALLBACK TakeJsonOption(const char* value) {
    (void)value;
    g_reviewAsJson = TRUE;
    return NULL;
}

static BOOL g_jsonElsewhere = FALSE;

void AcceptJsonOption(void) { g_jsonElsewhere = TRUE; }

static const char* CALLBACK CheckJsonOption(void) {
    return g_reviewing || g_jsonElsewhere ? NULL : "--json goes only with --review, --review-line or --stats";
}

void RegisterAdvisorExtensions(void) {
    // Both only read: during the celebration the line after them must not
    // wait for an idle moment that comes only when it ends.
    static const WINSCRIPTCOMMAND kAdvise = {"advise", TakesNoArguments, NULL, AdviseCommand, TRUE};
    static const WINSCRIPTCOMMAND kReview = {"review", CheckReview, PrepareReview, ReviewCommand, TRUE};
    static const WINPROGRAMOPTION kReviewOption = {
        "--review", "FILE", "replay the script FILE headless and review every decision",
        "--review FILE [--seed N] [--json]", TakeReviewOption, NULL};
    static const WINPROGRAMOPTION kJsonOption = {
        "--json", NULL,
        "with --review or --review-line: the review as one line of JSON, with control\n"
        "                  identifiers; with --stats: the statistics as JSON",
        NULL,
        TakeJsonOption, CheckJsonOption};
    WinLayerAddScriptCommandEx(&kAdvise);
    WinLayerAddScriptCommandEx(&kReview);
    WinLayerAddProgramOption(&kReviewOption);
    WinLayerAddProgramOption(&kJsonOption);
}
