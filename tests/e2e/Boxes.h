#pragma once
// The dialog boxes the game draws over its picture, as the tests find them on a screenshot.
#include <optional>

#include "e2e/Pictures.h"
#include "platform/core/DialogBox.h"

namespace qb::e2e {

// Whether the picture shows `box` as it opens: its frame, caption and text pixel for pixel. The
// close box and the buttons, which change with the pointer and the focus, are left out.
bool ShowsBox(const Shot& picture, const DialogBox& box);
// Where a box of any text stands on the picture, found by its caption bar; none when no box
// shows.
std::optional<Rect> FindBox(const Shot& picture);
// The middle of button i of `box`, in picture pixels.
PicturePoint ButtonMiddle(const DialogBox& box, int i);
// The reset prompt's boxes, in order: its three questions and its closing message.
DialogBox ResetPromptBox(int step);

}  // namespace qb::e2e
