import QtQuick
import Nuvoro.UI
import Nuvoro.Player

// A channel's logo fitted in its box, or the "tv" symbol with the name while it loads or fails.
Item {
    id: root

    property string source
    property string name
    property int maxSize: 90

    Image {
        id: image
        anchors.fill: parent
        source: root.source
        fillMode: Image.PreserveAspectFit
        sourceSize.width: root.maxSize
        sourceSize.height: root.maxSize
        asynchronous: true
        visible: status === Image.Ready
    }
    Column {
        anchors.centerIn: parent
        width: parent.width
        visible: image.status !== Image.Ready
        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "tv"
            size: Math.min(16, root.height / 2.4)
            color: Theme.textFaint
        }
        Text {
            width: parent.width
            visible: root.height >= 48
            horizontalAlignment: Text.AlignHCenter
            text: root.name
            textFormat: Text.PlainText
            font: Fonts.face("Manrope-SemiBold", 9)
            color: Theme.textFaint
            elide: Text.ElideRight
        }
    }
}
