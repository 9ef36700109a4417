// The program's registry settings: text values per section, kept by the
// platform's settings store (platform/settings.h). Every caller works in the
// program's own branch, so the functions take the section, the value name and
// the default:
//
//   modRegisryAll::RegGetSetting("Boje", "Grid", "0");
//   modRegisryAll::RegSaveSetting("Boje", "Grid", "12632256");
#pragma once

#include "platform/settings.h"

namespace modRegisryAll = settings;
