// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Choice texts of the host parameters, in choice-index order.
namespace choices
{
// Order matches ChannelRouting::InputChannel, from inputLeft at 0 to inputStereo at 3.
inline constexpr const char* inputChannel[] = { "Left", "Right", "Sum L+R", "Stereo" };
inline constexpr const char* oversampling[] = { "OFF", "2x", "4x", "8x" };
inline constexpr const char* ampType[] = { "A", "B", "C" };
inline constexpr const char* ampChannel[] = { "1", "2", "3" };
// A choice is held as its index in the list, so reordering entries changes which text an index
// shows.
inline constexpr const char* cabType[] = { "MK3 Combo (1 x 12)", "MK5 Combo (1 x 12)", "Shadow (4 x 12)",
                                           "Special (4 x 10)", "Vertical (2 x 12)" };
inline constexpr const char* micType[] = { "Dynamic 57",    "Dynamic 201", "Dynamic 421",
                                           "Dynamic 441",   "Dynamic 609", "Condenser 103",
                                           "Condenser 414", "Ribbon 121",  "Ribbon 353" };
} // namespace choices
