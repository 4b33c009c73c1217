// The editors' vocabulary: the names of the values the editor dialogs offer in their
// lists, the position of a name being the value it stands for.
#pragma once

constexpr int ATTACHMENT_NAME_COUNT = 10;
constexpr int CLASS_NAME_COUNT = 22;
constexpr int COUNTRY_NAME_COUNT = 21;
constexpr int STANCE_NAME_COUNT = 2;
constexpr int WEATHER_NAME_COUNT = 4;
constexpr int CLIMATE_NAME_COUNT = 5;

extern const char* const gAttachmentNames[ATTACHMENT_NAME_COUNT];
extern const char* const gClassNames[CLASS_NAME_COUNT];     // 0 "All"
extern const char* const gCountryNames[COUNTRY_NAME_COUNT]; // 0 "All"
extern const char* const gStanceNames[STANCE_NAME_COUNT];
extern const char* const gWeatherNames[WEATHER_NAME_COUNT];
extern const char* const gClimateNames[CLIMATE_NAME_COUNT];

// The name at a position, or `outside` for a value the table has no name for.
const char* VocabularyName(const char* const* table, int count, int value, const char* outside);
