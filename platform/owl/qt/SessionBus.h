// The session bus as the clock may use it: nothing the clock shows, hears or saves may wait on
// a bus that accepts connections and never answers, and none is started where there is none.
#pragma once

#include <string>

namespace mirelo::owl {

// Run before the toolkit starts. When the session bus names no bus, or its bus does not answer
// within a second, the toolkit and the sound library are told there is none (their connections
// then fail at once, instead of starting a bus of their own or waiting on a hung one).
void GuardSessionBus();

// The session bus's address as the program found it, or empty when there is none.
std::string SessionBusAddress();

// Whether a bus at the address answers the first step of a connection within the time. A
// transport that cannot be asked this way counts as answering. A readable stopFd ends the wait
// at once (as not answering).
bool SessionBusAnswers(const std::string& address, int timeoutMs, int stopFd = -1);

} // namespace mirelo::owl
