#pragma once

#include "xtreamserver.h"

#include <QString>

// What the Xtream panels on the loopback for the screens share: the app model tests' panel with a
// plain active account "u"/"p" in UTC, and the items its lists are made of.
class XtreamPanel : public AppModelTesting::XtreamServer
{
public:
    struct Item {
        QString name;
        QString categoryId = QStringLiteral("1");
    };

protected:
    XtreamPanel()
        : XtreamServer(account())
    {
    }

private:
    static QByteArray account()
    {
        return "{\"user_info\":{\"username\":\"u\",\"password\":\"p\",\"auth\":1,\"status\":\"Active\","
               "\"exp_date\":null,\"is_trial\":\"0\",\"active_cons\":\"0\",\"max_connections\":\"1\","
               "\"allowed_output_formats\":[\"ts\"]},\"server_info\":{\"timezone\":\"UTC\"}}";
    }
};
