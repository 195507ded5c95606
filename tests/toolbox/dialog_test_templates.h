// The numbers of the dialog templates that only the toolbox tests run, and
// of their items, shared by dialog_test_templates.rc and the tests. Only
// preprocessor lines, because the resource compiler reads it too.
#ifndef VELDRAN_DIALOG_TEST_TEMPLATES_H
#define VELDRAN_DIALOG_TEST_TEMPLATES_H

// The runner's dialog: buttons, texts with ^0-^3 and one control of each kind.
#define kRunnerTest 9101
#define kRunnerTestOK 1
#define kRunnerTestApply 2
#define kRunnerTestCancel 3
#define kRunnerTestHelp 4
#define kRunnerTestText 5
#define kRunnerTestEdit 6
#define kRunnerTestCheck 7
#define kRunnerTestScroll 8
#define kRunnerTestCombo 9
#define kRunnerTestHelpPlain 10
#define kRunnerTestHelpLower 11
#define kRunnerTestMoreText 12

// A question without Cancel.
#define kQuestion 9102
#define kQuestionOK 1
#define kQuestionYes 2
#define kQuestionNo 3
#define kQuestionHelp 4
#define kQuestionText 5

// A confirmation alert.
#define kConfirm 9103
#define kConfirmOK 1
#define kConfirmOther 2
#define kConfirmClose 3
#define kConfirmText 5

// A stop confirmation in the program's manner.
#define kStopConfirmation 9104
#define kStopConfirmationContinue 1
#define kStopConfirmationStop 4
#define kStopConfirmationText 5

// Combo boxes at the Search Criteria's pop-up items (resources/resource.h).
#define kPopupDialog 9105
#define kPopupDialogOK 1
#define kPopupDialogCancel 3

// A file dialog with its Explorer-form child (the template plus 50), and one without.
#define kWithExplorer 9110
#define kWithExplorerChild 9160
#define kWithExplorerOK 1
#define kWithExplorerText 5
#define kOldOnly 9111
#define kOldOnlyOK 1

// A list dialog.
#define kListTemplate 9120
#define kListTemplateOK 1
#define kListTemplateDelete 2
#define kListTemplateCancel 3
#define kListTemplateList 4
#define kListTemplateHelp 5

#endif
