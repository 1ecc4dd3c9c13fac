#pragma once
// The challenge record as an event-log object: every field, enumerations by name.
#include <nlohmann/json.hpp>

#include "progression/ChallengeManager.h"

nlohmann::json ChallengeRecordJson(const ChallengeDataBundle& c);
