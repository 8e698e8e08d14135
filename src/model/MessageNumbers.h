#pragma once

// The numbers of the message table that the code refers to by name. The numbers are the keys of
// the language files, so they never change; the texts live in the catalogue and the language
// files. Captions of menu items and toolbar buttons are numbered in the command table itself.

namespace tg::msg {

// Window captions and modes.
inline constexpr int kPictureFrom = 530; // the tuner's window-menu item, followed by the file name
inline constexpr int kCloseWindow = 37;  // "Закрыть", followed by the window's caption
inline constexpr int kHelp = 141;        // "Справка"
inline constexpr int kTableName = 82;    // caption of a new table window
inline constexpr int kPictureName = 83;  // caption of a new picture window
inline constexpr int kAbout = 143;       // "О программе"
inline constexpr int kClosing = 200;     // title of the close question
inline constexpr int kSavePuzzle = 201;  // "save the changes?"
inline constexpr int kTableEditor = 202; // mode texts of the information bar
inline constexpr int kPictureEditor = 203;
inline constexpr int kGame = 204;

// Runs and their status texts.
inline constexpr int kStepSolving = 230;
inline constexpr int kLogicSolving = 231;
inline constexpr int kUniqueSearch = 236;
inline constexpr int kSearching = 237;
inline constexpr int kProgress = 240;
inline constexpr int kVariants = 242;
inline constexpr int kStopRun = 51;     // the stop command while a run goes on
inline constexpr int kCancel = 51;      // the same text on a dialog's Cancel button
inline constexpr int kClearResult = 52; // the same command while a result is on show

// Refusals and errors.
inline constexpr int kActionCancelled = 265;
inline constexpr int kSolvingTryLater = 266;
inline constexpr int kNoSizeInGame = 268; // the size command in game mode
inline constexpr int kLineTooLong = 270;  // sum of numbers and symbols exceeds the line
inline constexpr int kLineTooLongTitle = 271;
inline constexpr int kWrongEntry = 272; // followed by the refused piece of text
inline constexpr int kWrongEntryTitle = 273;
inline constexpr int kInterrupted = 213;     // " ..." before it ends a stopped build
inline constexpr int kNewGameBuilding = 222; // progress of a new game being made
inline constexpr int kBuilding = 223;        // the build works on the picture
inline constexpr int kBuilt = 224;           // a logical picture was made
inline constexpr int kAlreadyLogical = 225;  // the picture is solved by logic as it is
inline constexpr int kBuildProgress = 226;   // "Создание": the build's counts follow
inline constexpr int kPictureUnknown = 276;  // entering picture mode: continue with an empty picture?
inline constexpr int kPictureUnknownTitle = 277;
inline constexpr int kSymbolsToNumbers = 278; // entering picture mode: the symbols become numbers
inline constexpr int kSymbolsToNumbersTitle = 279;
inline constexpr int kSizeRule = 283;
inline constexpr int kError = 285;
inline constexpr int kCannotOpenFile = 286;
inline constexpr int kUnreadableFile = 288;
inline constexpr int kTooManyWindows = 295;
inline constexpr int kNoPicture = 296;
inline constexpr int kSavedGameDropped = 318;  // the puzzle opened, its damaged saved game did not
inline constexpr int kSavedGameCut = 319;      // the saved game ran past the grid and was cut there
inline constexpr int kWriteReadOnlyFile = 320; // the file to save is read-only: write it anyway?
inline constexpr int kWriteInPlace = 321;      // its folder takes no new file: overwrite it in place?
inline constexpr int kChangedOnSave = 322;     // the file opened, but a save will not write it back as it was
inline constexpr int kFormatCannotHold =
    345;                                    // the chosen file format cannot hold the puzzle: nothing written
inline constexpr int kFirstOfPuzzles = 346; // the file holds several puzzles; the first one opened

// The command line: its usage errors and its help.
inline constexpr int kUnknownCommand = 1100;     // followed by the word
inline constexpr int kUnknownOption = 1101;      // followed by the word
inline constexpr int kUnexpectedArgument = 1102; // followed by the word
inline constexpr int kCommandNeeded = 1103;      // followed by the commands
inline constexpr int kSeeHelp = 1104;            // followed by the help command to run
inline constexpr int kBadCommandLine = 1105;     // followed by the parser's own English text
inline constexpr int kExitStatus = 1106;         // the help's list of exit statuses
inline constexpr int kHelpInEnglish = 1107;      // the descriptions in the help are English only
inline constexpr int kCheckProgress = 1120;      // "checked", followed by the files done and the time
inline constexpr int kCheckTotal = 1121;         // followed by the count of files and of each verdict
inline constexpr int kNoPuzzleFiles = 1122;      // nothing to check was found
inline constexpr int kLossyDropped = 1130;       // export --lossy left parts out; they follow
inline constexpr int kLossyWouldDrop = 1131;     // a refusal that --lossy would take; the parts follow
inline constexpr int kDroppedComment = 1132;
inline constexpr int kDroppedSavedGame = 1133;
inline constexpr int kStandardOutputFailed = 1134;
inline constexpr int kVariantLimitMet = 1110; // the search stopped at the limit asked for; the count follows

// Conversion, its presets and its settings pages.
inline constexpr int kConversionTitle = 91;        // "Конвертация": the title of its messages
inline constexpr int kConverting = 216;            // a conversion is under way
inline constexpr int kCluesCount = 221;            // "цифр...": after the count of converted clues
inline constexpr int kCluesError = 245;            // the clues hold an error
inline constexpr int kRunInterrupted = 246;        // "Прервано..."
inline constexpr int kConverted = 255;             // the conversion is done
inline constexpr int kSolveBeforeConversion = 267; // the puzzle has symbols: solve it first
inline constexpr int kHowToSymbolsToNumbers = 269;
inline constexpr int kHowToConvert = 280;      // the puzzle has no logical solution yet
inline constexpr int kCannotMakeLogical = 281; // not even numbered position symbols help
inline constexpr int kNoConversionSettings = 289;
inline constexpr int kNoGameSettings = 290;
inline constexpr int kLimitedSymbolsOnly = 291; // above 20 x 20: convert with X and stars only?
inline constexpr int kConversionLimit = 292;    // its title
inline constexpr int kSettingsForbidXStar = 293;
inline constexpr int kInitialisationError = 294;
inline constexpr int kConversionPageNote = 333;
inline constexpr int kGamePageNote = 334;

// The game.
inline constexpr int kGameName = 84; // "Игра": caption of a game window, " ... Игра ..." when an error clears
inline constexpr int kEmptyTable = 206; // entering the game with empty tables
inline constexpr int kEmptyTableTitle = 205;
inline constexpr int kErrorInLine = 218; // "Ошибка в ряду:", then 219 or 220 and the number
inline constexpr int kErrorRow = 219;
inline constexpr int kErrorColumn = 220;
inline constexpr int kLogicalCell = 234;  // the hint revealed cells by logic
inline constexpr int kUniqueCell = 235;   // the hint revealed a cell by search
inline constexpr int kSolvedOk = 260;     // the board is solved
inline constexpr int kNothingFound = 261; // the hint found nothing
inline constexpr int kSumsDiffer = 274;   // entering the game with unequal row and column sums
inline constexpr int kSumsDifferTitle = 275;
inline constexpr int kUnavailable = 282;  // title of the size refusals
inline constexpr int kGameSizeRule = 284; // a symbolic game over 20 x 20 runs without aids and hint

// The settings dialog. Captions that come in runs are numbered from the first of the run.
inline constexpr int kTransparentColour = 427; // "Прозрачный цвет (всего ", the count and ")"
inline constexpr int kClearThemeQuestion = 445;
inline constexpr int kClearThemeTitle = 446;
inline constexpr int kThemeItemCaption = 700; // + the item's index (0-45) on the appearance page
inline constexpr int kSettingsTitle = 750;
inline constexpr int kAppearancePage = 751;
inline constexpr int kGamePage = 752;
inline constexpr int kConversionPage = 753;
inline constexpr int kEditTheme = 754;
inline constexpr int kOpenTheme = 755;
inline constexpr int kSaveTheme = 756;
inline constexpr int kClearTheme = 757;
inline constexpr int kRandomThemes = 758;
inline constexpr int kDeleteTheme = 759;
inline constexpr int kMoreColours = 760;
inline constexpr int kTransparent = 761;
inline constexpr int kPlacement = 762;     // then tile, centre, stretch, proportional (763-766)
inline constexpr int kPictureBehind = 767; // then none, colour, across, down (768-771)
inline constexpr int kPlateTransparent = 772;
inline constexpr int kPlateFixed = 773;
inline constexpr int kLineWidth = 774; // then grid width and grid step (775, 776)
inline constexpr int kFigureFilled = 777;
inline constexpr int kFigureEmpty = 778;
inline constexpr int kFilledWord = 779;
inline constexpr int kEmptyWord = 780;
inline constexpr int kFrame = 781;
inline constexpr int kContrast = 782;
inline constexpr int kPreviewZoomIn = 783;
inline constexpr int kPreviewZoomOut = 784;
inline constexpr int kPictureColours = 785;
inline constexpr int kEraseTheme = 786; // %1: the theme's name
inline constexpr int kErasingTheme = 787;
inline constexpr int kThemeNotSaved = 788; // %1: the file and why
inline constexpr int kSaveThemeTitle = 789;
inline constexpr int kThemesFilter = 790;
inline constexpr int kOpenThemeTitle = 791;
inline constexpr int kThemeNotRead = 792;   // %1: the file and why
inline constexpr int kPictureNotRead = 793; // %1: the file
inline constexpr int kGradientTitle = 794;
inline constexpr int kGradientSwap = 795;
inline constexpr int kGradientHorizontal = 796;
inline constexpr int kGradientVertical = 797;
inline constexpr int kGradientSample = 798;
inline constexpr int kLimitCaption = 800; // the limit controls, total first (800-810)
inline constexpr int kMoreOptions = 811;
inline constexpr int kSortOrder = 812;    // then its three choices (813-815)
inline constexpr int kReplaceOrder = 816; // then its two choices (817, 818)
inline constexpr int kLimitNone = 819;
inline constexpr int kLimitAny = 820;
inline constexpr int kGameSize = 821; // then width, height and the note (822-824)
inline constexpr int kLimitsTitle = 825;
// The print window: its own captions 500 to 514 replace the built-in ones only when the language
// has them; these follow them into every language.
inline constexpr int kPrintPreview = 900;      // "Просмотр"
inline constexpr int kPrintToPdf = 901;        // "PDF..."
inline constexpr int kPrintToSvg = 902;        // "SVG..."
inline constexpr int kPrintCannotWrite = 903;  // followed by the file and the reason
inline constexpr int kPrintCopiesNumber = 904; // the copies field holds no whole number
inline constexpr int kPrintNoPrinter = 905;    // the printing service refused the job
inline constexpr int kPrintThemeColours = 906; // the check item: print in the window's colours
inline constexpr int kPrintThemeColoursHint = 907;
// The frame's background picture cannot be shown: %1 the file and why.
inline constexpr int kBackgroundNotShown = 908;
// The file browser.
inline constexpr int kFileExists = 287;         // save or rename onto an existing file: replace it?
inline constexpr int kBrowserFolderLabel = 570; // "  Папка:  "
inline constexpr int kBrowserOpen = 571;        // the open button in open mode
inline constexpr int kBrowserCancel = 572;
inline constexpr int kBrowserNameLabel = 573;
inline constexpr int kBrowserCommentLabel = 574;
inline constexpr int kOpenAsTable = 575;
inline constexpr int kOpenAsPicture = 576;
inline constexpr int kOpenAsGame = 578;
inline constexpr int kNoTrash = 580; // no trash for this file: delete it for good?
inline constexpr int kCannotDelete = 581;
inline constexpr int kCannotListFolder = 582;
inline constexpr int kCannotRename = 583;
inline constexpr int kCannotCreateFolder = 584;
inline constexpr int kBrowseOpen = 586;   // the open command that shows the browser
inline constexpr int kBrowseSaveAs = 587; // the save-as command that shows the browser

// The tuner's Apply, disabled while the result is larger than a puzzle may be.
inline constexpr int kTunerApplyTooLarge = 1040;
// The file browser's context menu: the desktop's verbs for an entry or the shown folder.
inline constexpr int kMenuOpenWithProgram = 1010; // a file, with the desktop's program for it
inline constexpr int kMenuOpenFolder = 1011;      // a folder, in the desktop's file manager
inline constexpr int kMenuCopy = 1012;            // the entry onto the clipboard, for a paste elsewhere
inline constexpr int kMenuPaste = 1013;           // the files on the clipboard into the folder
inline constexpr int kMenuCopyPath = 1014;
inline constexpr int kMenuRename = 1015;
inline constexpr int kMenuTrash = 1016;
inline constexpr int kNoProgramOpens = 1017; // followed by the path

// The clue marking's three kinds of marks (the aids menu).
inline constexpr int kMarkEstablished = 591;
inline constexpr int kMarkKnownLength = 592;
inline constexpr int kMarkReplaceSymbol = 593;

// The size dialog (the picture tools' hints 920-932 are numbered in the command table).
inline constexpr int kResizeTitle = 935;
inline constexpr int kSizeWidth = 936; // the hints of the width and height boxes, here and in the tuner
inline constexpr int kSizeHeight = 937;
inline constexpr int kResizeVisual = 938;
inline constexpr int kResizeStretch = 939;
inline constexpr int kTurnLeft = 940;
inline constexpr int kTurnRight = 941;
inline constexpr int kFitToPicture = 942;
inline constexpr int kStretchDifference = 943;
inline constexpr int kSendNewHint = 944;
// The tuner.
inline constexpr int kShowGrid = 950;
inline constexpr int kAdjustImage = 951; // the button's hint and the title of its dialog
inline constexpr int kCopySelection = 952;
inline constexpr int kFixSize = 953;
inline constexpr int kProportional = 954;
inline constexpr int kSelectedLabel = 955; // the selection label before a region is dragged
// A search for determined cells that ends undecided on a numbers-only puzzle.
inline constexpr int kNoUnique = 960; // "no unique...": the run's status

} // namespace tg::msg
