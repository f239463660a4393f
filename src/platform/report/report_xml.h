#pragma once

#include <QByteArray>
#include <QString>

#include "platform/report/report_template.h"

// Templates are XML files of our own format (described for template authors in
// docs/report-templates.md):
//
//   <diravir-report version="1" title="Спецификация">
//     <page size="A4" orientation="portrait" margins="15 10 10 10">
//       <band kind="master-data" name="Positions" source="frdOrderPosSpec" height="6" stretch="true">
//         <memo name="PosName" left="0" top="0" width="80" height="6" frame="all">[_POS_NAME]</memo>
//       </band>
//     </page>
//   </diravir-report>
//
// Reading checks everything a report needs before it runs: the XML, the band and object kinds,
// every attribute, the nesting of the bands, every expression and format. A fault throws
// TReportError naming the template, the line and column and the band or object.
TReportTemplate ReadReportTemplate(const QByteArray& xml, const QString& templateName, const QString& templateFolder);

QByteArray WriteReportTemplate(const TReportTemplate& report);

// One object or one band (with its objects) as a template stores it, for the designer's palette.
QString ObjectXml(const TReportView& view);
QString BandXml(const TReportBand& band);
