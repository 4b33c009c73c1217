// The lines of the interface text table (TEXT_GUI) that the code names, each under one
// name, and the few lines of the misc table (TEXT_MISC) it names. A name ending in
// _FIRST or _BASE is the first line of a run the code counts on from.
#pragma once

// Combat.
// Interface texts of the combat read-out.
constexpr int TEXT_CLOSE_COMBAT = 206;
constexpr int TEXT_COMBAT = 207;
constexpr int TEXT_OVERRUN = 325;
constexpr int TEXT_AMBUSH_GROUND = 437;
constexpr int TEXT_AMBUSH_AIR = 438;
constexpr int TEXT_AMBUSH_NAVAL = 439;

// Fire passes and capture triggers.
// Interface text lines.
constexpr int TEXT_AIR_COVER_FIRES = 209;
constexpr int TEXT_AIR_DEFENSE_FIRES = 210;
constexpr int TEXT_ADJACENT_ARTILLERY_FIRES = 211;
constexpr int TEXT_DISTANT_ARTILLERY_FIRES = 212;
constexpr int TEXT_SUPPORT_FIRES = 213;
constexpr int TEXT_TRIGGER_PRESTIGE = 513;
constexpr int TEXT_TRIGGER_LEADER = 514;
constexpr int TEXT_TRIGGER_EXPERIENCE = 515;
constexpr int TEXT_TRIGGER_AIR_POINTS = 516;
constexpr int TEXT_TRIGGER_BONUS_UNIT = 517;

// The map's hover label.
// The hover label's state lines (interface texts).
constexpr int TEXT_NOT_IDENTIFIED = 904;
constexpr int TEXT_ACTION_OVER = 905;
constexpr int TEXT_NO_AMMO_MAY_MOVE = 906;
constexpr int TEXT_NO_AMMO_DONE = 907;
constexpr int TEXT_FIRED_MAY_MOVE = 908;
constexpr int TEXT_MOVED_MAY_FIRE = 909;

// Moves on the map.
constexpr int TEXT_HELICOPTER_FLEES = 464;
constexpr int TEXT_TRANSPORT_TURNS_BACK = 512;

// The combat read-out.
constexpr int TEXT_ATTACKER_SPENT = 214;
constexpr int TEXT_DESTROYED_IN_RETREAT = 215;
constexpr int TEXT_SUPPRESSION = 221;
constexpr int TEXT_LOSSES = 222;

// Joining a session.
constexpr int TEXT_NOT_JOINED = 461;
constexpr int TEXT_SESSION_FULL = 860;
constexpr int TEXT_SESSION_IN_PLAY = 861;

// The air mission screen.
constexpr int TEXT_GRADE_AND_EXPERIENCE = 192;
constexpr int TEXT_COST = 480;
constexpr int TEXT_POINTS_LEFT = 485;
constexpr int TEXT_POINTS_COMMITTED = 486;
constexpr int TEXT_FLY = 487;
constexpr int TEXT_LESS = 488;
constexpr int TEXT_MORE = 489;
constexpr int TEXT_CLEAR = 490;
constexpr int TEXT_CLOSE = 440;
constexpr int TEXT_BAD_WEATHER = 583;

// The air supremacy screen.
constexpr int TEXT_PRESTIGE = 113;

// Campaign progress.
// Why the campaign stopped, on the start menu: a next scenario that does not load, or
// none named.
constexpr int TEXT_NEXT_SCENARIO_NOT_LOADED = 901;
constexpr int TEXT_NO_NEXT_SCENARIO = 902;

// The chat entry.
// "The line is full: Enter sends it.", on a plate just above the entry line.
constexpr int TEXT_LINE_FULL = 870;

// The deployment panel.
// Why a unit is not put down (interface texts): on the hex clicked, or anywhere at all.
constexpr int TEXT_HEX_TAKEN = 910;
constexpr int TEXT_SHIPS_ON_WATER = 911;
constexpr int TEXT_CANNOT_STAND = 912;
constexpr int TEXT_AIRCRAFT_ON_AIRFIELD = 913;
constexpr int TEXT_NOT_IN_ZONE = 914;
constexpr int TEXT_NO_AIRFIELD = 915;
constexpr int TEXT_NO_SEA_HEX = 916;
constexpr int TEXT_NO_DEPLOY_HEX = 917;
constexpr int TEXT_UNITS_STAY_OFF_MAP = 918;

// The dossier.
constexpr int TEXT_ENEMY_UNITS_DESTROYED = 203;
constexpr int TEXT_OWN_UNITS_LOST = 204;
constexpr int TEXT_MEDALS = 507;
constexpr int TEXT_RENAME_HELP = 506;
constexpr int TEXT_BACK_TO_PREVIOUS = 110;
constexpr int TEXT_RESULT_FIRST = 34;

// The forces roster.
// Interface texts of the roster.
constexpr int TEXT_FORCES_HELP = 453;
constexpr int TEXT_REVIEW_HELP = 576;
constexpr int TEXT_DISBAND_HELP = 67;
constexpr int TEXT_DISBAND_REFUND_HELP = 328;
constexpr int TEXT_DISBAND_QUESTION = 431;
constexpr int TEXT_STRENGTH_FORMAT = 575;

// The game-options menu.
constexpr int TEXT_QUIT_GAME = 765;
constexpr int TEXT_LOAD = 236;
constexpr int TEXT_SAVE = 235;
constexpr int TEXT_QUIT_TO_DESKTOP = 169;

// The high scores.
// The table's heading above the panel, and the line an empty table shows in its first
// row.
constexpr int TEXT_HEADING = 790;
constexpr int TEXT_EMPTY = 791;
constexpr int TEXT_TABLE_REFUSED = 903;
constexpr int TEXT_TABLE_CUT = 998; // the table was read, but lost damaged entries

// The high scores' titles.
// Interface texts: the titles by score.
constexpr int TEXT_SCORE_TITLE_LOW = 377;  // below 151
constexpr int TEXT_SCORE_TITLE_MID = 378;  // below 251
constexpr int TEXT_SCORE_TITLE_HIGH = 379; // from 251 on

// Start-up.
// The interface text of a file cut short: the file, the lines it holds and those of
// the game's own copy. The line is read from the texts just loaded, which may be the
// very file cut short, so the built-in form stands in when it is gone.
constexpr int TEXT_TEXT_FILE_CUT_SHORT = 953;

// The main window.
// The question whether to leave the game, as the game menu's exit asks it.
constexpr int TEXT_ASK_EXIT = 265;
// The player whose turn the clock ended is told so.
constexpr int TEXT_TURN_TIME_UP = 630;

// Leaving the editors.
constexpr int TEXT_EDITOR_WORK_END = 932;

// The load and save screens.
constexpr int TEXT_SAVE_SCENARIO = 121;
constexpr int TEXT_SAVED = 241;
constexpr int TEXT_CANNOT_BE_LOADED = 900;
constexpr int TEXT_NOT_SAVED = 610;
// The quick saves' names, and the title a quick save is listed under (the scenario, its
// turn and the scenario's length).
constexpr int TEXT_QUICK_SAVE_NAME = 449;
constexpr int TEXT_QUICK_CAMPAIGN_SAVE_NAME = 450;
constexpr int TEXT_TURN_OF = 220;
// The new-file row of the save list, and what stands for the title of a selection
// that has none.
constexpr int TEXT_NEW_FILE = 242;
constexpr int TEXT_NO_TITLE = 243;
// The title box's words while an entry runs: what a name may hold, what the title is.
constexpr int TEXT_NAME_ENTRY_HINT = 920;
constexpr int TEXT_TITLE_ENTRY_LABEL = 921;
// A name typed empty, an entry that takes no more, a load list with nothing in it, and the
// heading of the save at the end of an e-mail turn.
constexpr int TEXT_SAVE_NAME_NEEDED = 613;
constexpr int TEXT_ENTRY_FULL = 614;
constexpr int TEXT_NOTHING_TO_LOAD = 611;
constexpr int TEXT_EMAIL_SAVE_HEADING = 627;

// Replacing a file.
// Said after a file's name before a save replaces that file (a yes/no question); the
// editors' save boxes ask it too.
constexpr int TEXT_REPLACE_FILE_QUESTION = 955;

// The start menu.
// Before a road that would replace the scenario the editor was left with, unsaved.
constexpr int TEXT_LOSE_KEPT_EDITOR_WORK = 927;

// The start menu and the text page.
constexpr int TEXT_START_CORNER = 462;
constexpr int TEXT_PAGE_FOOT_TEXT = 447;

// The main map screen.
// Interface texts the screen prints besides the buttons' help.
constexpr int TEXT_TURN = 172;
constexpr int TEXT_CHAT = 51;
constexpr int TEXT_WEATHER_FIRST = 317;
constexpr int TEXT_DAY_FIRST = 481;
// The one-button prompt over the first unit that arrived this turn. The line the
// prompt was first given (408) is the text page's line for the chat key, so the
// prompt has a line of its own.
constexpr int TEXT_REINFORCEMENTS = 424;
constexpr int TEXT_END_TURN = 53;
constexpr int TEXT_UNDO = 40;

// The main map's keys.
// The grey chat button's help outside a network game.
constexpr int TEXT_CHAT_NETWORK_ONLY = 872;
// The notices of the rule keys W and L.
constexpr int TEXT_WEATHER_EFFECTS_ON = 601;
constexpr int TEXT_WEATHER_EFFECTS_OFF = 602;
constexpr int TEXT_LIMITED_AMMO_ON = 603;
constexpr int TEXT_LIMITED_AMMO_OFF = 604;
// The notices of the sound and music keys 3 and 4, and of the hold key O.
constexpr int TEXT_SOUND_ON = 700;
constexpr int TEXT_SOUND_OFF = 701;
constexpr int TEXT_MUSIC_ON = 702;
constexpr int TEXT_MUSIC_OFF = 703;
constexpr int TEXT_UNIT_HELD = 704;
constexpr int TEXT_UNIT_RELEASED = 705;
// The notices of the label-style key T, the layer key A and the scroll-step keys
// (keypad + and -; formats with the step in pixels).
constexpr int TEXT_LABELS_FLOAT = 723;
constexpr int TEXT_LABELS_IN_BAR = 724;
constexpr int TEXT_AIR_LAYER_SHOWN = 725;
constexpr int TEXT_GROUND_LAYER_SHOWN = 726;
constexpr int TEXT_SCROLL_STEP_NOW = 727;
constexpr int TEXT_SCROLL_STEP_MOST = 728;
constexpr int TEXT_SCROLL_STEP_LEAST = 729;
// Why the save, load and quick-save keys and the rule keys do nothing in a network game.
constexpr int TEXT_NETWORK_NO_SAVE = 732;
constexpr int TEXT_NETWORK_NO_LOAD = 733;
constexpr int TEXT_NETWORK_RULES_KEPT = 734;
// Why the last move cannot be taken back: one line per UndoRefusal, in its order.
constexpr int TEXT_UNDO_REFUSED_FIRST = 706;

// Map clicks.
// What a strike or a ground attack from the air did to its target: the combat read-outs
// go with the flight, so the status line keeps the result once the aircraft has left.
constexpr int TEXT_AIR_ATTACK_LOSSES = 735;
constexpr int TEXT_AIR_ATTACK_DESTROYED = 736;
constexpr int TEXT_AIR_ATTACK_NO_LOSSES = 737;
constexpr int TEXT_AIR_ATTACK_NOT_REACHED = 738;
constexpr int TEXT_STRIKE_NAME = 473;
constexpr int TEXT_GROUND_ATTACK_NAME = 474;
constexpr int TEXT_NO_AMMUNITION = 987;
constexpr int TEXT_HAS_FIRED = 988;
constexpr int TEXT_IN_RIVER = 989;
constexpr int TEXT_OUT_OF_RANGE = 990;
constexpr int TEXT_NO_LINE_OF_FIRE = 991;
constexpr int TEXT_NO_SOFT_ATTACK = 992;
constexpr int TEXT_DEFENCE_ONLY = 996;
constexpr int TEXT_SUBMARINE = 997;
constexpr int TEXT_CANNOT_ATTACK = 945;
constexpr int TEXT_CANNOT_MOVE_AGAIN = 946;
constexpr int TEXT_OUT_OF_REACH = 947;
// A move that ended before the hex clicked: a hidden enemy was met on the way.
constexpr int TEXT_STOPPED_BY_HIDDEN = 615;

// The purchase screen.
// Interface texts of the screen.
constexpr int TEXT_HELP_PURCHASE = 452;
constexpr int TEXT_HELP_UPGRADE = 455;
constexpr int TEXT_HELP_EDITOR = 456;
constexpr int TEXT_BUY = 107;
constexpr int TEXT_UPGRADE = 66;
constexpr int TEXT_ROW_BUY = 504;
constexpr int TEXT_ROW_UPGRADE = 502;
constexpr int TEXT_UNIT_ROW_BUY = 503;
constexpr int TEXT_UNIT_ROW_UPGRADE = 501;

// Purchases refused.
// The screen's own messages: why a purchase did not happen. Interface text lines.
constexpr int TEXT_PURCHASE_NO_PRESTIGE = 760; // "%d" needed, "%d" at hand
constexpr int TEXT_PURCHASE_NEXT_NEEDS = 600;  // "%d" the next costs, "%d" at hand
constexpr int TEXT_PURCHASE_NO_SLOT = 761;
constexpr int TEXT_PURCHASE_NOT_YET = 762;
constexpr int TEXT_PURCHASE_FAILED = 763;
constexpr int TEXT_PURCHASE_NO_GRADE_2 = 764;

// The scenario screen.
// Texts of the table.
constexpr int TEXT_START_USER = 458;
constexpr int TEXT_START = 162;

// Key commands.
constexpr int TEXT_NOTHING_TO_DEPLOY = 713;
constexpr int TEXT_NO_UNIT_SELECTED = 712;

// The commander's name.
constexpr int TEXT_NAME_PROMPT = 322;
constexpr int TEXT_NAME_REFUSED = 444;
// An empty name is no name: the entry opens again.
constexpr int TEXT_COMMANDER_NAME_NEEDED = 626;

// The unit panel.
constexpr int TEXT_MOVE_MODE_FIRST = 584;
constexpr int TEXT_TARGET_TYPE_FIRST = 70;
constexpr int TEXT_GRADE_FIRST = 580;
constexpr int TEXT_POWER_BASE = 269;
constexpr int TEXT_ATTACHMENT_BASE = 19;

// The inspect unit screen.
constexpr int TEXT_LEADER = 193;
constexpr int TEXT_DETAILS = 63;
constexpr int TEXT_HISTORY = 433;
constexpr int TEXT_SCREEN = 457;
constexpr int TEXT_FIRST_CATEGORY = 492;
constexpr int TEXT_KILLS_BY_CATEGORY = 500;

// The reward unit screen.
constexpr int TEXT_REWARD_UNIT = 323;

// The between-turns, winner and score screens.
// Interface texts of the two screens.
constexpr int TEXT_SIDE_FIRST = 32; // 32, 33: the two sides
constexpr int TEXT_NO_WINNER = 38;
constexpr int TEXT_TURNS_LEFT = 189;
constexpr int TEXT_RESULT_REACHED = 218;
constexpr int TEXT_HEXES_SHORT = 219;
constexpr int TEXT_WEATHER_LINE = 316;
constexpr int TEXT_REVEAL = 324;
constexpr int TEXT_LAST_TURN = 459;
constexpr int TEXT_SIDE_CAPTURES = 949; // "%d hexes captured", under a side's flag
constexpr int TEXT_SIDE_WINS = 961;     // "%s wins the battle"
constexpr int TEXT_AIR_SUPREMACY = 509;

// Going on from those screens.
// The line those screens show under their text to say how they go on.
constexpr int TEXT_CONTINUE_HINT = 605;
// How the score screen goes on: a click anywhere but on its reveal button, or Esc.
constexpr int TEXT_SCORE_CONTINUE_HINT = 722;

// Network play.
// The host's refusal of a start while a player is still on the last game's result.
constexpr int TEXT_NOT_BACK_YET = 633;
constexpr int TEXT_PLAYER_NUMBER = 873;

// Players who leave.
// The notices of a player who is gone name him. Interface texts: the game is over (before
// the name), has left the game (after it), the seat is free again.
constexpr int TEXT_GAME_OVER = 326;
constexpr int TEXT_HAS_LEFT = 446;
constexpr int TEXT_SEAT_FREE = 631;

// The multiplayer set-up screen and game room.
// Texts of the screen: lines of the interface text file and a few of ours.
constexpr int TEXT_BACK = 111;
constexpr int TEXT_IPX = 223;
constexpr int TEXT_TCPIP = 224;
constexpr int TEXT_LAUNCHER = 225;
constexpr int TEXT_HOST = 227;
constexpr int TEXT_JOIN = 228;
constexpr int TEXT_PLAYER_NAME = 229;
constexpr int TEXT_SESSION_NAME = 230;
constexpr int TEXT_ADDRESS = 264;
constexpr int TEXT_PRESTIGE_PLUS = 331;
constexpr int TEXT_PRESTIGE_MINUS = 332;
constexpr int TEXT_NEXT = 339;
constexpr int TEXT_CONNECTION = 340;
constexpr int TEXT_PLAYER_COUNT = 341;
constexpr int TEXT_HOST_OR_JOIN = 342;
constexpr int TEXT_SESSIONS = 343;
constexpr int TEXT_TIME_LIMIT = 344;
constexpr int TEXT_TIME_PLUS = 345;
constexpr int TEXT_TIME_MINUS = 346;
constexpr int TEXT_PLAYER_ROW = 451;
// Ours.
constexpr int TEXT_NO_CONNECTION = 933;
constexpr int TEXT_CHOOSE_CONNECTION = 934;
constexpr int TEXT_NO_LAUNCHER = 935;
constexpr int TEXT_LAUNCHER_FAILED = 936;
constexpr int TEXT_NOT_CREATED = 937;
constexpr int TEXT_CHOOSE_SESSION = 938;
constexpr int TEXT_SESSION_GONE = 939;
constexpr int TEXT_TYPE_NAME = 940;
constexpr int TEXT_BAD_ADDRESS = 941;
constexpr int TEXT_CHOOSE_HOST_OR_JOIN = 942;
constexpr int TEXT_CHOOSE_COUNT = 943;
constexpr int TEXT_ADDRESS_UNKNOWN = 963;
constexpr int TEXT_TWO_PLAYERS = 965;
constexpr int TEXT_THREE_PLAYERS = 966;
constexpr int TEXT_FOUR_PLAYERS = 967;
constexpr int TEXT_TIME_FRAME = 968;
constexpr int TEXT_DESCRIPTION_UP = 969;
constexpr int TEXT_DESCRIPTION_DOWN = 970;
constexpr int TEXT_CHAT_FIELD = 971;
constexpr int TEXT_SCENARIO_ROW = 972;
constexpr int TEXT_PORT_IN_USE = 862;
constexpr int TEXT_TAG_FULL = 866;
constexpr int TEXT_TAG_IN_PLAY = 867;
constexpr int TEXT_TAG_OF = 868;
constexpr int TEXT_TYPE_ADDRESS = 869;
constexpr int TEXT_FIELD_FULL = 871;
// Beside the name of a player who is not back in the room from the last game.
constexpr int TEXT_NOT_BACK = 632;

// The lobby start.
// The player's own lines for a lobby's start that is not used.
constexpr int TEXT_LOBBY_REFUSED = 962;
constexpr int TEXT_LOBBY_NO_SESSION = 964;
constexpr int TEXT_LOBBY_PORT_IN_USE = 863;
constexpr int TEXT_LOBBY_IN_PLAY = 864;
constexpr int TEXT_LOBBY_FULL = 865;

// The game configuration editor.
// The day box's label and the help of the first turn's two buttons: lines of their own,
// since the main screen's "Day," and "Night," lead into a date.
constexpr int TEXT_DAY_LABEL = 958;
constexpr int TEXT_FIRST_TURN_BY_DAY = 959;
constexpr int TEXT_FIRST_TURN_BY_NIGHT = 960;

// The forces and leader editors.
constexpr int TEXT_RANDOM_LEADER = 313; // the row drawn at random
constexpr int TEXT_LEADER_BUTTON = 564;
constexpr int TEXT_FORCES_VALUES = 565;
constexpr int TEXT_LEADER_LIST = 568;
constexpr int TEXT_CANNOT_LEAD = 979;
constexpr int TEXT_STRENGTH_AT_TOP = 980;
constexpr int TEXT_STRENGTH_TOO_DEAR = 981;
constexpr int TEXT_STRENGTH_AT_BOTTOM = 982;
constexpr int TEXT_EXPERIENCE_AT_TOP = 983;
constexpr int TEXT_EXPERIENCE_AT_BOTTOM = 984;
constexpr int TEXT_NO_UNIT_CHOSEN = 985;
constexpr int TEXT_NO_LEADER_FREE = 986;

// The hex-property editor.
constexpr int TEXT_NEXT_PLAYER = 977;
constexpr int TEXT_PREVIOUS_PLAYER = 978;

// The player editor.
constexpr int TEXT_FORCES_BUTTON = 534;

// The player editor's keys.
constexpr int TEXT_PLAYER_EDITOR_LOAD_KEY = 975;

// The prestige table editor.
constexpr int TEXT_PRESTIGE_TABLE_TITLE = 260;
constexpr int TEXT_ALL_TURNS_AT_ONCE = 445;

// The scenario settings editor.
// Interface lines of this screen.
constexpr int TEXT_OK = 535;
constexpr int TEXT_NEW_ROW = 536;
constexpr int TEXT_TITLE = 537;
constexpr int TEXT_ROW_HELP = 578;
constexpr int TEXT_NEW_ROW_HELP = 579;

// The unit editor.
constexpr int TEXT_UNIT_EDITOR_TITLE = 261;
constexpr int TEXT_ALL_UNITS_AT_ONCE = 262;

// The hex data screen.
constexpr int TEXT_GROUND_FIRST = 170; // interface lines 170 and 171

// The editor menu and the editors' questions.
// Interface text lines of our own: the scenario list's key into the editor menu, its
// refusal without a map, and the map editor's question before ending with changes.
constexpr int TEXT_EDITOR_MENU_KEY_HELP = 930;
// The help line of the editor menu's play button.
constexpr int TEXT_PLAY_HELP = 951;
constexpr int TEXT_EDITOR_MENU_NEEDS_MAP = 931;
// The leave tab's question when the scenario has edits no file holds.
constexpr int TEXT_LEAVE_EDITOR_UNSAVED = 926;
// The questions before work in memory is thrown away: opening another scenario (or a
// new one), loading another map, dropping players with their units and hexes, deleting
// a player's whole army, clearing every victory hex, clearing the data of every hex.
constexpr int TEXT_OPEN_OTHER_SCENARIO = 740;
constexpr int TEXT_LOAD_OTHER_MAP = 741;
constexpr int TEXT_DROP_PLAYERS = 742;
constexpr int TEXT_DELETE_ARMY = 743;
constexpr int TEXT_CLEAR_VICTORY_HEXES = 744;
constexpr int TEXT_CLEAR_HEX_DATA = 745;
// The questions before a step that changes the whole map or scenario at once and cannot
// be taken back: the map editor's fill (a format with the terrain's name, "%s") and
// removal of every road, and the scenario dialog's Clear Scenario.
constexpr int TEXT_FILL_MAP = 746;
constexpr int TEXT_REMOVE_ROADS = 747;
constexpr int TEXT_CLEAR_SCENARIO = 748;
// Said after a map file's name: the write failed; the name is too long for a scenario.
constexpr int TEXT_MAP_NOT_WRITTEN = 956;
constexpr int TEXT_MAP_NAME_TOO_LONG = 957;
// The hex data screen's deployment-hex switch: its help line.
constexpr int TEXT_DEPLOY_HEXES_HELP = 973;
// The scenario and configuration screens' interface lines: a new scenario's
// description and the file name it is first saved under.
constexpr int TEXT_NEW_DESCRIPTION = 138;
constexpr int TEXT_DEFAULT_FILE = 244;

// The misc table (TEXT_MISC).
constexpr int MISC_PREDICTION = 25;
constexpr int MISC_PREDICTED_LOSSES = 26;
constexpr int MISC_PREDICTED_KILLS = 27;
constexpr int MISC_AMMUNITION = 28;
constexpr int MISC_LEVEL = 29;
constexpr int MISC_COUNTER_BATTERY = 30;
constexpr int MISC_STRENGTH = 41;
constexpr int MISC_RANDOM_POWER = 42;
constexpr int MISC_UNIT_VALUE = 43;
