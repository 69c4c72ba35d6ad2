#pragma once
#include <string>

// The files no run can do without: the three content tables and the interface atlas. Empty when
// every one is found in the data folders; otherwise the message for the player, naming the missing
// files and every folder that was searched.
std::string MissingGameData();
