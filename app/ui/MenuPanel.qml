import QtQuick
import Nuvoro.UI

// The dark rounded panel behind every menu and option list of the app.
Rectangle {
    radius: 14
    color: Theme.surface3
    border.width: 1
    border.color: Theme.stroke
}
