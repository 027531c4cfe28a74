// `zandrik notifications`: what the game has scheduled with the notification
// service of a data folder, and when each fires (support, checking reminders
// by hand).
#pragma once

#include <iosfwd>
#include <string>

// Lists the permission answers, the channels and every scheduled notification,
// soonest first, each with its fire time as the culture writes dates and the
// time left from `now`. Returns the exit status: 0 listed (an empty schedule
// too), 1 the store cannot be opened or its schedule cannot be read.
int RunNotificationsCommand(const std::string& dataDir, std::ostream& out, std::ostream& err);
