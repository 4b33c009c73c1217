// The value names the editor dialogs offer in their lists.
#include "editors/Vocabulary.h"

// Holds fixed name tables and one bounds-checked lookup into them. Inserting or reordering names
// changes what existing values are shown as. A name beyond the declared count does not compile,
// while a count raised without a name leaves a null entry, which VocabularyName would return as it
// stands.
const char* const gAttachmentNames[ATTACHMENT_NAME_COUNT] = {
    "None",        "Cav",      "Combat Eng.", "Air Defense", "Bridge Eng.",
    "Attack Heli", "Antitank", "CSU",         "FIST",        "MUNITION",
};
const char* const gClassNames[CLASS_NAME_COUNT] = {
    "All",        "Infantry",       "Tank",      "Recon",         "Antitank",   "Flak",
    "Fort",       "Truck",          "Artillery", "Air Defense",   "Fighter",    "Tac Bomber",
    "Helicopter", "Airtrans",       "U-Boat",    "Destroyer",     "Battleship", "Carrier",
    "Sea Trans",  "Battle Cruiser", "Cruiser",   "Light Cruiser",
};
const char* const gCountryNames[COUNTRY_NAME_COUNT] = {
    "All",         "United States", "Russia",         "China",          "Vietnam", "North Korea",
    "South Korea", "Thailand",      "Germany",        "United Kingdom", "France",  "Japan",
    "Singapore",   "Indonesia",     "Australia",      "Mongolia",       "Taiwan",  "Ukraine",
    "Kazakhstan",  "Malaysia",      "United Nations",
};
const char* const gStanceNames[STANCE_NAME_COUNT] = {"Defensive", "Offensive"};
const char* const gWeatherNames[WEATHER_NAME_COUNT] = {"Fair", "Cloudy", "Rain", "Snow"};
const char* const gClimateNames[CLIMATE_NAME_COUNT] = {
    "desert", "subtropical", "temperate warm", "temperate cool", "subarctic",
};

// The caller must pass the count that belongs to the table. With the 4 weather names, 3 gives
// "Snow", while 4 and -1 give outside.
const char* VocabularyName(const char* const* table, int count, int value, const char* outside)
{
    if (!table || value < 0 || value >= count) return outside;
    return table[value];
}
