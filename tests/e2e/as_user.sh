#!/bin/sh
# Runs the command as the user nobody. A preloaded faketime is loaded again only in the command
# itself: one loaded here as root would leave the command a semaphore it may not open.
preload=${LD_PRELOAD:-}
unset LD_PRELOAD FAKETIME_SHARED
exec setpriv --reuid=nobody --regid=nogroup --clear-groups env LD_PRELOAD="$preload" "$@"
