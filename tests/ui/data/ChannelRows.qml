import QtQuick
import Nuvoro.UI

Item {
    width: 420
    height: 300
    property alias news: news
    property alias sport: sport
    property alias late: late
    AppBackground { anchors.fill: parent }
    Column {
        x: 10; y: 10
        spacing: 10
        ChannelRow { id: news; width: 400 }
        ChannelRow { id: sport; width: 400; playing: true }
        ChannelRow { id: late; width: 400 }
    }
}
