# Tests of the repeating reminder editor, the preferences dialog and the about box.
nudgeon_add_ui_tests(nudgeon_repeating_editor_tests
    dialogs/RepeatingEditorTimeFieldsTest.cpp
    dialogs/RepeatingEditorTest.cpp
    dialogs/PreferencesDialogTest.cpp
    dialogs/AboutBoxTest.cpp
)
target_compile_definitions(nudgeon_repeating_editor_tests PRIVATE
    NUDGEON_ARTIFACTS_DIR="${CMAKE_BINARY_DIR}/artifacts")
