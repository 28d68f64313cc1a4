import QtQuick
import Nuvoro.UI

// A picture loaded by address through the shared image loader, over a gradient placeholder
// (the title's initials, or a symbol) until it is there, then faded in. Takes the size its
// parent gives it; `maxSize` is the largest side it is shown at, in points.
Item {
    id: root

    enum ContentMode { Fit, Fill }

    // The address or "asset:" name; undefined for none. An empty text never loads either but
    // keeps the placeholder's loading look.
    property var url
    property int contentMode: RemoteImage.Fill
    property real maxSize: 100
    property string placeholderTitle
    property string placeholderIcon: "film"

    property bool failed: false
    readonly property string address: typeof root.url === "string" ? root.url : ""
    readonly property bool loaded: picture.status === Image.Ready
    // For tools waiting until every picture has arrived.
    readonly property bool pendingLoad: root.address !== "" && !root.failed && (!root.loaded || picture.opacity < 1)

    SurfaceGradient {
        id: placeholder
        anchors.fill: parent
        visible: !root.loaded || picture.opacity < 1
        opacity: typeof root.url === "string" && !root.failed ? 0.85 : 1

        Text {
            visible: root.placeholderTitle !== ""
            anchors.fill: parent
            anchors.margins: 6
            text: Kit.initials(root.placeholderTitle)
            textFormat: Text.PlainText
            font: Fonts.face("Sora-Bold", 22)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            color: Qt.rgba(Theme.text.r, Theme.text.g, Theme.text.b, 0.85)
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            maximumLineCount: 1
        }
        Symbol {
            visible: root.placeholderTitle === ""
            anchors.centerIn: parent
            name: root.placeholderIcon
            size: 22
            color: Theme.textFaint
        }
    }

    Image {
        id: picture
        property bool instant: false
        anchors.fill: parent
        asynchronous: true
        // The loader keeps the pictures; Qt's own cache would also remember failures, which must be
        // retried when the view comes back.
        cache: false
        smooth: true
        mipmap: true
        fillMode: root.contentMode === RemoteImage.Fit ? Image.PreserveAspectFit : Image.PreserveAspectCrop
        source: root.address !== "" ? ImageLoader.source(root.address, root.maxSize * 2) : ""
        visible: root.loaded
        opacity: root.loaded ? 1 : 0
        Behavior on opacity {
            enabled: !picture.instant
            NumberAnimation { duration: 250; easing.type: Easing.OutQuad }
        }
        onSourceChanged: {
            picture.instant = root.address !== "" && ImageLoader.isCached(root.address, root.maxSize * 2)
            if (root.address !== "")
                root.failed = false
        }
        onStatusChanged: {
            if (picture.status === Image.Ready)
                root.failed = false
            else if (picture.status === Image.Error)
                root.failed = true
        }
    }
}
