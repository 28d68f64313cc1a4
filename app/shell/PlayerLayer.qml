pragma ComponentBehavior: Bound
import QtQuick
import Nuvoro.Model
import Nuvoro.Shell

// The full-screen player over everything, the toast included, for as long as a play request is
// pending; each new request gets a new player. Closing is the player's own doing (it clears the
// request).
FocusScope {
    id: layer

    readonly property string requestId: AppModel.playerId

    visible: requestId !== ""
    focus: visible

    Repeater {
        model: layer.requestId !== "" ? [layer.requestId] : []
        delegate: PlayerCover {
            width: layer.width
            height: layer.height
            focus: true
        }
    }

    // Nothing under the player takes clicks or keys while it is shown.
    MouseArea {
        anchors.fill: parent
        z: -1
        acceptedButtons: Qt.AllButtons
        onWheel: wheel => wheel.accepted = true
    }
}
