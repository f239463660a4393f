/*
 * Maps each export format to its display name, file extension, registry key and proposed file
 * name. The switches return early for the two text formats and fall out to the XML result, so any
 * other enum value also gets the XML name and key.
 */
#include "export/export_format.h"

#include "config/start_config.h"

QString ExportFormatName(TExportFormat format)
{
    switch (format) {
    case TExportFormat::Tbm:
        return QStringLiteral("ТБМ Навигатор");
    case TExportFormat::Vorne:
        return QStringLiteral("Ворне Бела");
    case TExportFormat::Xml:
        break;
    }
    return QStringLiteral("XML");
}

QString ExportExtension(TExportFormat format)
{
    return format == TExportFormat::Xml ? QStringLiteral(".xml") : QStringLiteral(".txt");
}

QString RememberedKey(TExportFormat format)
{
    switch (format) {
    case TExportFormat::Tbm:
        return RegistryBaseKey + QStringLiteral("\\TBM");
    case TExportFormat::Vorne:
        return RegistryBaseKey + QStringLiteral("\\VORNE");
    case TExportFormat::Xml:
        break;
    }
    // The XML request's values sit beside the database configurations, which are sub-keys and
    // so never see them.
    return DbConfigKey;
}

QString ExportFileName(const QString& folder, const QString& firmId, int orderNo, TExportFormat format)
{
    // %.4d pads to at least four digits and never cuts: order 5 gives 0005, order 12345 stays
    // 12345, so firm 7701, order 5, XML give Z77010005.xml.
    const QString name = QStringLiteral("Z%1%2%3")
                             .arg(firmId, QString::asprintf("%.4d", orderNo), ExportExtension(format));
    return JoinPath(folder, name);
}
