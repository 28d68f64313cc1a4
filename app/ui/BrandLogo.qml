import QtQuick
import Nuvoro.UI

// The brand mark (its rounded corners are part of the picture) beside the product name.
Row {
    id: root
    property real size: 50

    spacing: 10
    Accessible.role: Accessible.StaticText
    Accessible.name: "Nuvoro"

    Image {
        anchors.verticalCenter: parent.verticalCenter
        width: root.size
        height: root.size
        source: "qrc:/nuvoro/assets/BrandMark.svg"
        sourceSize: Qt.size(Math.ceil(root.size * 2), Math.ceil(root.size * 2))
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: "Nuvoro"
        textFormat: Text.PlainText
        font: Fonts.face("Sora-Bold", root.size * 0.62)
        color: Theme.text
    }
}
