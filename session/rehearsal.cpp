/*
 * Checks each line with the player before playing it; a refusal or exhausted draws ends the run
 * with false.
 */
#include "session/rehearsal.h"

namespace gravitix {

bool Rehearsal::play(const ScriptLines& lines)
{
    try {
        for (const ScriptLine& line : lines) {
            if (player.refusal(line))
                return false;
            player.play(line);
        }
    } catch (const DrawsExhausted&) {
        return false;
    }
    return true;
}

} // namespace gravitix
