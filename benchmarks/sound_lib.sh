# The setting of the sound's benchmark scripts: that of every benchmark (lib.sh), with sound
# through SDL's disk driver at the pace of a real device. Source it.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
