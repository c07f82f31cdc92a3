// The desktop session's end as the window layer knows it. Once it ends (a signal, a session
// end, the display gone) no one is left to answer a question: message boxes go to standard error
// instead, and a question that had to go unanswered makes the program's exit status 1.
#pragma once

namespace mirelo::owl {

bool SessionEnding();
void SetSessionEnding(bool ending);
// A question went unanswered because the session was ending.
bool SessionLeftQuestions();
void NoteUnansweredQuestion();

} // namespace mirelo::owl
