/*
 * Picks the button that a focus move leads to. Next and previous only step through the indices,
 * while an arrow takes a start rectangle, either the focused button's place or a line just outside
 * the picture, and runs over both areas of the other buttons. Each area is first clipped and
 * checked, then judged for direction and scored, and the lowest score wins. No state is kept
 * between calls, so the caller passes the current focus and picture size each time.
 */
#include "launcher/core/SpatialNavigation.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The gap between two closed ranges; 0 when they overlap.
long Gap(long a0, long a1, long b0, long b1) {
    // Measured from edge to edge, so ranges that merely adjoin, such as 0..9 and 10..19, have a
    // gap of 1, not 0.
    if (b0 > a1)
        return b0 - a1;
    if (a0 > b1)
        return a0 - b1;
    return 0;
}

// Lower is better in both fields; `offset` matters only between equal distances.
struct Score {
    long distance;
    long offset;
};

bool Better(const Score& a, const Score& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.offset < b.offset;
}

// Whether `rc` lies in the move's direction from `start`, and its score.
bool Judge(const RECT& start, const RECT& rc, FocusMove move, Score* pScore) {
    bool bAcross = move == FocusMove::kLeft || move == FocusMove::kRight;
    bool bInDirection = false;
    switch (move) {
    case FocusMove::kRight:
        bInDirection = rc.right > start.right && rc.left >= start.left;
        break;
    case FocusMove::kLeft:
        bInDirection = rc.left < start.left && rc.right <= start.right;
        break;
    case FocusMove::kDown:
        bInDirection = rc.bottom > start.bottom && rc.top >= start.top;
        break;
    case FocusMove::kUp:
        bInDirection = rc.top < start.top && rc.bottom <= start.bottom;
        break;
    default:
        break;
    }
    if (!bInDirection)
        return false;
    long along = bAcross ? Gap(start.left, start.right, rc.left, rc.right)
                         : Gap(start.top, start.bottom, rc.top, rc.bottom);
    long across = bAcross ? Gap(start.top, start.bottom, rc.top, rc.bottom)
                          : Gap(start.left, start.right, rc.left, rc.right);
    // Centres compared doubled, to stay in whole numbers.
    long offset = bAcross ? std::labs((rc.top + rc.bottom) - (start.top + start.bottom))
                          : std::labs((rc.left + rc.right) - (start.left + start.right));
    // From a start of 10..19 both ways, moving right, an area at x 40 in the same rows scores 21.
    // One at x 25 but y 30 scores 6 + 2 * 11 = 28 and loses, though it is nearer along the move.
    pScore->distance = along + 2 * across;
    pScore->offset = offset;
    return true;
}

// The line along the picture's edge an arrow starts from with no focus.
RECT EdgeStart(FocusMove move, int cxPicture, int cyPicture) {
    LONG right = std::max(cxPicture, 1) - 1;
    LONG bottom = std::max(cyPicture, 1) - 1;
    switch (move) {
    case FocusMove::kRight:
        // One pixel outside the picture, so that areas touching the edge still pass the direction
        // test, and along the whole side, so that the gap across is 0 for every clipped area.
        return RECT{-1, 0, -1, bottom};
    case FocusMove::kLeft:
        return RECT{right + 1, 0, right + 1, bottom};
    case FocusMove::kDown:
        return RECT{0, -1, right, -1};
    default:
        return RECT{0, bottom + 1, right, bottom + 1};
    }
}

} // namespace

bool CountingArea(const RECT& rc, int cxPicture, int cyPicture, RECT* pClipped) {
    // Tested before clipping: with inclusive edges, all zeros would otherwise count as the single
    // pixel in the corner.
    if (rc.left == 0 && rc.top == 0 && rc.right == 0 && rc.bottom == 0)
        return false;
    RECT r = rc;
    // A size of zero or less means no clipping that way. In a picture 640 wide, 600..700 becomes
    // 600..639, while 650..700 becomes 650..639, which the inversion test below refuses.
    if (cxPicture > 0) {
        r.left = std::max<LONG>(r.left, 0);
        r.right = std::min<LONG>(r.right, cxPicture - 1);
    }
    if (cyPicture > 0) {
        r.top = std::max<LONG>(r.top, 0);
        r.bottom = std::min<LONG>(r.bottom, cyPicture - 1);
    }
    if (r.left > r.right || r.top > r.bottom)
        return false;
    if (pClipped != NULL)
        *pClipped = r;
    return true;
}

bool FocusPlace(const FocusAreas& areas, int cxPicture, int cyPicture, RECT* pPlace) {
    return CountingArea(areas.rcArea1, cxPicture, cyPicture, pPlace) ||
           CountingArea(areas.rcArea2, cxPicture, cyPicture, pPlace);
}

int NextFocus(const std::vector<FocusAreas>& buttons, int nFocus, FocusMove move, int cxPicture,
              int cyPicture) {
    const int n = static_cast<int>(buttons.size());
    if (n == 0)
        return -1;
    const bool bHasFocus = nFocus >= 0 && nFocus < n;
    if (move == FocusMove::kNext)
        return bHasFocus ? (nFocus + 1) % n : 0;
    // Adding n first keeps the remainder from being negative when the focus is on button 0.
    if (move == FocusMove::kPrevious)
        return bHasFocus ? (nFocus + n - 1) % n : n - 1;

    RECT start;
    const bool bFromPlace = bHasFocus && FocusPlace(buttons[nFocus], cxPicture, cyPicture, &start);
    if (!bFromPlace)
        start = EdgeStart(move, cxPicture, cyPicture);
    int best = -1;
    Score bestScore = {0, 0};
    for (int k = 0; k < n; ++k) {
        if (bHasFocus && k == nFocus)
            continue;
        for (const RECT& area : {buttons[k].rcArea1, buttons[k].rcArea2}) {
            RECT rc;
            Score score;
            if (!CountingArea(area, cxPicture, cyPicture, &rc) || !Judge(start, rc, move, &score))
                continue;
            // Without this, the button nearest the middle of the edge would win a tie instead of
            // the first in file order.
            if (!bFromPlace)
                score.offset = 0; // from an edge: the nearest row or column, in file order
            // Better() is strict, so on a full tie the earlier button stays.
            if (best < 0 || Better(score, bestScore)) {
                best = k;
                bestScore = score;
            }
        }
    }
    return best >= 0 ? best : (bHasFocus ? nFocus : -1);
}
