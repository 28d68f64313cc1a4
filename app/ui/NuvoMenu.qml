import QtQuick
import QtQuick.Controls
import Nuvoro.UI

// The app's menu: a dark panel of `NuvoMenuItem`s.
Menu {
    width: 260
    padding: 6
    background: MenuPanel {}
}
