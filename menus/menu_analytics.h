#pragma once
#include <string_view>

/// Reports the custom event `eventName` with the one parameter "level_index" = `levelNumber`
/// in decimal, then the secondary event `eventName` followed by the number, through the
/// analytics reporter; nothing when there is none.
void ReportLevelEvent(std::string_view eventName, int levelNumber);
