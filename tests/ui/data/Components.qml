import QtQuick
import Nuvoro.UI

Item {
    width: 600
    height: 900
    property alias message: message
    property alias progress: progress
    property alias toast: toast
    property alias live: live
    property alias neutral: neutral
    property alias field: field
    property alias button: button
    property alias other: other
    property int clicks: 0

    StateMessage { id: message; width: 400; height: 300; systemImage: "tv"; title: "Titre" }
    ProgressLine { id: progress; y: 320; width: 200 }
    ToastView { id: toast; y: 340; maximumWidth: 300 }
    Badge { id: live; y: 420; text: "Direct"; style: Badge.Live }
    Badge { id: neutral; y: 450; text: "4k"; style: Badge.Neutral }
    NuvoField { id: field; y: 480; width: 300; label: "Mot de passe" }
    PillButton { id: button; y: 580; title: "Lecture"; onClicked: parent.clicks += 1 }
    PillButton { id: other; x: 200; y: 580; title: "Autre" }
}
