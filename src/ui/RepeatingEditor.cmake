# The repeating reminder editor, the preferences dialog and the about box.
target_sources(nudgeon_ui PRIVATE
    RepeatingEditor.cpp
    RepeatingEditor.h
    RepeatingEditorControls.cpp
    RepeatingEditorSpinEdit.cpp
    RepeatingEditorSpinEdit.h
    RepeatingEditorTexts.h
    PreferencesDialog.cpp
    PreferencesDialog.h
    AboutBox.cpp
    AboutBox.h
)
