/*
 * Keeps two process-wide flags; clearing the ending flag also forgets unanswered questions, while
 * setting it leaves them alone.
 */
#include "Session.h"

namespace mirelo::owl {

namespace {
bool ending = false;
bool unanswered = false;
} // namespace

bool SessionEnding() {
    return ending;
}

void SetSessionEnding(bool e) {
    ending = e;
    if (!e) unanswered = false;
}

bool SessionLeftQuestions() {
    return unanswered;
}

void NoteUnansweredQuestion() {
    unanswered = true;
}

} // namespace mirelo::owl
