import QtQuick
import Nuvoro.Screens
import Nuvoro.UI

// The first-run language screen as the app shows it (scripts/screenshot tests/shell/pages/LanguagePage.qml).
Item {
    AppBackground {
        anchors.fill: parent
    }
    LanguageView {
        anchors.fill: parent
        focus: true
    }
}
