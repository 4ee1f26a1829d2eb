/*
 * Clears either half of the record alone: texts become empty and that half's sex returns to
 * "male".
 */
#include "comms/CProfile.h"

void CProfile::ResetFriend() {
    friendUID.clear();
    friendName.clear();
    friendPicUrl.clear();
    friendPicSquareUrl.clear();
    sex = "male";
    text.clear();
}

void CProfile::ResetMouseOver() {
    mouseoverUID.clear();
    mouseoverName.clear();
    mouseoverPicUrl.clear();
    mouseoverSex = "male";
}
