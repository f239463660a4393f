/*
 * Returns the service's OpenAPI 3.0.3 contract as one fixed JSON text, which the /v1/openapi.json
 * route serves unchanged with the application/json content type.
 */
#include "service/service_routes.h"

// The contract clients rely on; a test checks every answer of the service against it.
const char* OpenApiDocument()
{
    // The text must follow the handlers. Health answers 200 or 503. Catalogue GET routes list 400,
    // 503 and 504, and order POST routes add 413 for oversized bodies and 422. Busy carries the
    // Retry-After header that Calculate adds, and Error requires `error` and a nullable `key`, as
    // ErrorReply fills them. Query parameters name the keys read by ReadInt and ReadSystem, and
    // fits and reason stay optional because Complects adds them only with a size. Changing a
    // route, status or reply field means changing it here too. The raw literal leaves \" as a JSON
    // escape.
    return R"json({
 "openapi": "3.0.3",
 "info": {
  "title": "Diravir: расчет фурнитуры",
  "version": "1",
  "description": "Расчет фурнитуры позиций заказа по каталогу. Каждый запрос самостоятелен; ошибки отвечают {\"error\": текст, \"key\": ключ или null}."
 },
 "paths": {
  "/v1/health": {
   "get": {
    "summary": "Готовность: 200 с каталогом, 503 пока каталог загружается",
    "responses": {
     "200": {
      "description": "Каталог загружен",
      "content": {
       "application/json": {
        "schema": {
         "$ref": "#/components/schemas/Health"
        }
       }
      }
     },
     "503": {
      "description": "Каталог загружается",
      "content": {
       "application/json": {
        "schema": {
         "$ref": "#/components/schemas/Health"
        }
       }
      }
     }
    }
   }
  },
  "/metrics": {
   "get": {
    "summary": "Показатели в текстовом формате Prometheus",
    "responses": {
     "200": {
      "description": "Счетчики запросов, гистограмма времени, запросы в работе, версия каталога",
      "content": {
       "text/plain": {
        "schema": {
         "type": "string"
        }
       }
      }
     }
    }
   }
  },
  "/v1/openapi.json": {
   "get": {
    "summary": "Этот документ",
    "responses": {
     "200": {
      "description": "OpenAPI 3",
      "content": {
       "application/json": {
        "schema": {
         "type": "object"
        }
       }
      }
     }
    }
   }
  },
  "/v1/catalog/systems": {
   "get": {
    "summary": "Системы фурнитуры, как их предлагает диалог фурнитуры",
    "responses": {
     "200": {
      "description": "Системы",
      "content": {
       "application/json": {
        "schema": {
         "$ref": "#/components/schemas/Systems"
        }
       }
      }
     },
     "400": {
      "$ref": "#/components/responses/Error"
     },
     "503": {
      "$ref": "#/components/responses/Busy"
     },
     "504": {
      "$ref": "#/components/responses/Error"
     }
    }
   }
  },
  "/v1/catalog/complects": {
   "get": {
    "summary": "Комплекты одного места створки, как их фильтрует диалог фурнитуры; с width/height - подходит ли размер и почему нет",
    "parameters": [
     {
      "name": "system",
      "in": "query",
      "required": true,
      "description": "Код системы фурнитуры (SysList.ID)",
      "schema": {
       "type": "string"
      }
     },
     {
      "name": "slot",
      "in": "query",
      "required": false,
      "description": "0 основной, 1 ручка, 2 петли, 3 замок, 4 цилиндр, 5 доводчик, 6 шпингалет",
      "schema": {
       "type": "integer"
      }
     },
     {
      "name": "objectType",
      "in": "query",
      "required": false,
      "description": "0 окно, 1 дверь",
      "schema": {
       "type": "integer"
      }
     },
     {
      "name": "material",
      "in": "query",
      "required": false,
      "description": "Материал профиля",
      "schema": {
       "type": "integer"
      }
     },
     {
      "name": "arrangement",
      "in": "query",
      "required": false,
      "description": "-1 одна створка, 0 основная левая, 1 основная правая",
      "schema": {
       "type": "integer"
      }
     },
     {
      "name": "main",
      "in": "query",
      "required": false,
      "description": "1 основная створка, 0 вторая",
      "schema": {
       "type": "integer"
      }
     },
     {
      "name": "handle",
      "in": "query",
      "required": false,
      "description": "Выбранный комплект ручки (для замков)",
      "schema": {
       "type": "string"
      }
     },
     {
      "name": "width",
      "in": "query",
      "required": false,
      "description": "Ширина окна, мм: с высотой основные комплекты отвечают, подходят ли (fits) и почему нет (reason)",
      "schema": {
       "type": "integer"
      }
     },
     {
      "name": "height",
      "in": "query",
      "required": false,
      "description": "Высота окна, мм",
      "schema": {
       "type": "integer"
      }
     }
    ],
    "responses": {
     "200": {
      "description": "Комплекты",
      "content": {
       "application/json": {
        "schema": {
         "$ref": "#/components/schemas/Complects"
        }
       }
      }
     },
     "400": {
      "$ref": "#/components/responses/Error"
     },
     "503": {
      "$ref": "#/components/responses/Busy"
     },
     "504": {
      "$ref": "#/components/responses/Error"
     }
    }
   }
  },
  "/v1/catalog/properties": {
   "get": {
    "summary": "Свойства, которые предлагают комплекты створки, и их значения",
    "parameters": [
     {
      "name": "complects",
      "in": "query",
      "required": true,
      "description": "Коды комплектов по местам через запятую, с основного",
      "schema": {
       "type": "string"
      }
     }
    ],
    "responses": {
     "200": {
      "description": "Свойства",
      "content": {
       "application/json": {
        "schema": {
         "$ref": "#/components/schemas/Properties"
        }
       }
      }
     },
     "400": {
      "$ref": "#/components/responses/Error"
     },
     "503": {
      "$ref": "#/components/responses/Busy"
     },
     "504": {
      "$ref": "#/components/responses/Error"
     }
    }
   }
  },
  "/v1/catalog/colors": {
   "get": {
    "summary": "Цвета декора системы фурнитуры",
    "parameters": [
     {
      "name": "system",
      "in": "query",
      "required": true,
      "description": "Код системы фурнитуры (SysList.ID)",
      "schema": {
       "type": "string"
      }
     }
    ],
    "responses": {
     "200": {
      "description": "Цвета",
      "content": {
       "application/json": {
        "schema": {
         "$ref": "#/components/schemas/Colors"
        }
       }
      }
     },
     "400": {
      "$ref": "#/components/responses/Error"
     },
     "503": {
      "$ref": "#/components/responses/Busy"
     },
     "504": {
      "$ref": "#/components/responses/Error"
     }
    }
   }
  },
  "/v1/catalog/profile-systems": {
   "get": {
    "summary": "Системы ответных планок семейства системы фурнитуры",
    "parameters": [
     {
      "name": "system",
      "in": "query",
      "required": true,
      "description": "Код системы фурнитуры (SysList.ID)",
      "schema": {
       "type": "string"
      }
     }
    ],
    "responses": {
     "200": {
      "description": "Системы профиля",
      "content": {
       "application/json": {
        "schema": {
         "$ref": "#/components/schemas/ProfileSystems"
        }
       }
      }
     },
     "400": {
      "$ref": "#/components/responses/Error"
     },
     "503": {
      "$ref": "#/components/responses/Busy"
     },
     "504": {
      "$ref": "#/components/responses/Error"
     }
    }
   }
  },
  "/v1/catalog/currencies": {
   "get": {
    "summary": "Валюты и курсы каталога",
    "responses": {
     "200": {
      "description": "Валюты",
      "content": {
       "application/json": {
        "schema": {
         "$ref": "#/components/schemas/Currencies"
        }
       }
      }
     },
     "400": {
      "$ref": "#/components/responses/Error"
     },
     "503": {
      "$ref": "#/components/responses/Busy"
     },
     "504": {
      "$ref": "#/components/responses/Error"
     }
    }
   }
  },
  "/v1/orders/price": {
   "post": {
    "summary": "Заказ рассчитан: позиции, створки, фурнитура, цены и итоги, как `order show --json`",
    "requestBody": {
     "required": true,
     "description": "Документ заказа, как для `diravir-cli order build` (docs/cli.md).",
     "content": {
      "application/json": {
       "schema": {
        "$ref": "#/components/schemas/OrderDocument"
       }
      }
     }
    },
    "responses": {
     "200": {
      "description": "Рассчитанный заказ",
      "content": {
       "application/json": {
        "schema": {
         "$ref": "#/components/schemas/Order"
        }
       }
      }
     },
     "400": {
      "$ref": "#/components/responses/Error"
     },
     "413": {
      "$ref": "#/components/responses/Error"
     },
     "422": {
      "$ref": "#/components/responses/Error"
     },
     "503": {
      "$ref": "#/components/responses/Busy"
     },
     "504": {
      "$ref": "#/components/responses/Error"
     }
    }
   }
  },
  "/v1/orders/sketch": {
   "post": {
    "summary": "Эскиз позиции",
    "parameters": [
     {
      "name": "position",
      "in": "query",
      "required": false,
      "description": "Номер позиции (PosNo); без него первая",
      "schema": {
       "type": "string"
      }
     },
     {
      "name": "format",
      "in": "query",
      "required": false,
      "description": "Формат",
      "schema": {
       "type": "string",
       "enum": [
        "svg",
        "png"
       ]
      }
     },
     {
      "name": "width",
      "in": "query",
      "required": false,
      "description": "Ширина в пикселях, 50..10000",
      "schema": {
       "type": "integer"
      }
     },
     {
      "name": "height",
      "in": "query",
      "required": false,
      "description": "Высота в пикселях, 50..10000",
      "schema": {
       "type": "integer"
      }
     }
    ],
    "requestBody": {
     "required": true,
     "description": "Документ заказа, как для `diravir-cli order build` (docs/cli.md).",
     "content": {
      "application/json": {
       "schema": {
        "$ref": "#/components/schemas/OrderDocument"
       }
      }
     }
    },
    "responses": {
     "200": {
      "description": "Эскиз",
      "content": {
       "image/svg+xml": {
        "schema": {
         "type": "string"
        }
       },
       "image/png": {
        "schema": {
         "type": "string",
         "format": "binary"
        }
       }
      }
     },
     "400": {
      "$ref": "#/components/responses/Error"
     },
     "413": {
      "$ref": "#/components/responses/Error"
     },
     "422": {
      "$ref": "#/components/responses/Error"
     },
     "503": {
      "$ref": "#/components/responses/Busy"
     },
     "504": {
      "$ref": "#/components/responses/Error"
     }
    }
   }
  },
  "/v1/orders/file": {
   "post": {
    "summary": "Файл заказа .kfo370",
    "requestBody": {
     "required": true,
     "description": "Документ заказа, как для `diravir-cli order build` (docs/cli.md).",
     "content": {
      "application/json": {
       "schema": {
        "$ref": "#/components/schemas/OrderDocument"
       }
      }
     }
    },
    "responses": {
     "200": {
      "description": "Файл заказа",
      "content": {
       "application/octet-stream": {
        "schema": {
         "type": "string",
         "format": "binary"
        }
       }
      }
     },
     "400": {
      "$ref": "#/components/responses/Error"
     },
     "413": {
      "$ref": "#/components/responses/Error"
     },
     "422": {
      "$ref": "#/components/responses/Error"
     },
     "503": {
      "$ref": "#/components/responses/Busy"
     },
     "504": {
      "$ref": "#/components/responses/Error"
     }
    }
   }
  },
  "/v1/orders/report": {
   "post": {
    "summary": "Отчет по заказу в PDF",
    "parameters": [
     {
      "name": "template",
      "in": "query",
      "required": true,
      "description": "Название отчета из списка отчетов или файл папки отчетов",
      "schema": {
       "type": "string"
      }
     }
    ],
    "requestBody": {
     "required": true,
     "description": "Документ заказа, как для `diravir-cli order build` (docs/cli.md).",
     "content": {
      "application/json": {
       "schema": {
        "$ref": "#/components/schemas/OrderDocument"
       }
      }
     }
    },
    "responses": {
     "200": {
      "description": "PDF",
      "content": {
       "application/pdf": {
        "schema": {
         "type": "string",
         "format": "binary"
        }
       }
      }
     },
     "400": {
      "$ref": "#/components/responses/Error"
     },
     "413": {
      "$ref": "#/components/responses/Error"
     },
     "422": {
      "$ref": "#/components/responses/Error"
     },
     "503": {
      "$ref": "#/components/responses/Busy"
     },
     "504": {
      "$ref": "#/components/responses/Error"
     }
    }
   }
  },
  "/v1/orders/export": {
   "post": {
    "summary": "Заявка дилера",
    "parameters": [
     {
      "name": "format",
      "in": "query",
      "required": true,
      "description": "Формат заявки",
      "schema": {
       "type": "string",
       "enum": [
        "tbm",
        "vorne",
        "xml"
       ]
      }
     }
    ],
    "requestBody": {
     "required": true,
     "description": "Документ заказа, как для `diravir-cli order build` (docs/cli.md).",
     "content": {
      "application/json": {
       "schema": {
        "$ref": "#/components/schemas/OrderDocument"
       }
      }
     }
    },
    "responses": {
     "200": {
      "description": "Заявка",
      "content": {
       "text/plain": {
        "schema": {
         "type": "string"
        }
       },
       "application/xml": {
        "schema": {
         "type": "string"
        }
       }
      }
     },
     "400": {
      "$ref": "#/components/responses/Error"
     },
     "413": {
      "$ref": "#/components/responses/Error"
     },
     "422": {
      "$ref": "#/components/responses/Error"
     },
     "503": {
      "$ref": "#/components/responses/Busy"
     },
     "504": {
      "$ref": "#/components/responses/Error"
     }
    }
   }
  }
 },
 "components": {
  "responses": {
   "Error": {
    "description": "Ошибка с сообщением системы",
    "content": {
     "application/json": {
      "schema": {
       "$ref": "#/components/schemas/Error"
      }
     }
    }
   },
   "Busy": {
    "description": "Очередь расчетов полна (повторить через Retry-After) или каталог не загружен",
    "headers": {
     "Retry-After": {
      "schema": {
       "type": "integer"
      }
     }
    },
    "content": {
     "application/json": {
      "schema": {
       "$ref": "#/components/schemas/Error"
      }
     }
    }
   }
  },
  "schemas": {
   "Error": {
    "type": "object",
    "required": [
     "error",
     "key"
    ],
    "properties": {
     "error": {
      "type": "string"
     },
     "key": {
      "type": "string",
      "nullable": true
     }
    }
   },
   "Health": {
    "type": "object",
    "required": [
     "status"
    ],
    "properties": {
     "status": {
      "type": "string",
      "enum": [
       "ok",
       "loading"
      ]
     },
     "catalog": {
      "type": "string"
     },
     "version": {
      "type": "string"
     },
     "loads": {
      "type": "integer"
     }
    }
   },
   "Systems": {
    "type": "object",
    "required": [
     "systems"
    ],
    "properties": {
     "systems": {
      "type": "array",
      "items": {
       "type": "object",
       "required": [
        "id",
        "name"
       ],
       "properties": {
        "id": {
         "type": "string"
        },
        "name": {
         "type": "string"
        },
        "shortName": {
         "type": "string"
        },
        "baseColor": {
         "type": "string"
        }
       }
      }
     }
    }
   },
   "Complects": {
    "type": "object",
    "required": [
     "complects"
    ],
    "properties": {
     "complects": {
      "type": "array",
      "items": {
       "type": "object",
       "required": [
        "id",
        "name"
       ],
       "properties": {
        "id": {
         "type": "string"
        },
        "name": {
         "type": "string"
        },
        "group": {
         "type": "integer"
        },
        "subGroup": {
         "type": "integer"
        },
        "propKey": {
         "type": "integer"
        },
        "note": {
         "type": "string"
        },
        "fits": {
         "type": "boolean"
        },
        "reason": {
         "type": "string"
        }
       }
      }
     }
    }
   },
   "Properties": {
    "type": "object",
    "required": [
     "properties"
    ],
    "properties": {
     "properties": {
      "type": "array",
      "items": {
       "type": "object",
       "required": [
        "tag",
        "caption",
        "values",
        "value"
       ],
       "properties": {
        "tag": {
         "type": "string"
        },
        "slot": {
         "type": "integer"
        },
        "caption": {
         "type": "string"
        },
        "values": {
         "type": "array",
         "items": {
          "type": "string"
         }
        },
        "value": {
         "type": "string"
        }
       }
      }
     }
    }
   },
   "Colors": {
    "type": "object",
    "required": [
     "colors"
    ],
    "properties": {
     "colors": {
      "type": "array",
      "items": {
       "type": "object",
       "required": [
        "id",
        "name"
       ],
       "properties": {
        "id": {
         "type": "string"
        },
        "name": {
         "type": "string"
        },
        "article": {
         "type": "string"
        }
       }
      }
     }
    }
   },
   "ProfileSystems": {
    "type": "object",
    "required": [
     "profileSystems"
    ],
    "properties": {
     "profileSystems": {
      "type": "array",
      "items": {
       "type": "object",
       "required": [
        "id",
        "name"
       ],
       "properties": {
        "id": {
         "type": "string"
        },
        "name": {
         "type": "string"
        }
       }
      }
     }
    }
   },
   "Currencies": {
    "type": "object",
    "required": [
     "currencies"
    ],
    "properties": {
     "currencies": {
      "type": "array",
      "items": {
       "type": "object",
       "required": [
        "id",
        "name",
        "rate"
       ],
       "properties": {
        "id": {
         "type": "integer"
        },
        "name": {
         "type": "string"
        },
        "rate": {
         "type": "number"
        },
        "decimals": {
         "type": "integer"
        }
       }
      }
     }
    }
   },
   "OrderDocument": {
    "type": "object",
    "description": "Ключи и правила - docs/cli.md, order build",
    "properties": {
     "Positions": {
      "type": "array",
      "items": {
       "type": "object"
      }
     }
    }
   },
   "Order": {
    "type": "object",
    "required": [
     "Version",
     "No",
     "Currency",
     "TotalCost",
     "TotalNDSSum",
     "TotalWithNDS",
     "Positions"
    ],
    "properties": {
     "Version": {
      "type": "string"
     },
     "No": {
      "type": "string"
     },
     "Currency": {
      "type": "integer"
     },
     "NDSTax": {
      "type": "number"
     },
     "TotalCost": {
      "type": "number"
     },
     "TotalNDSSum": {
      "type": "number"
     },
     "TotalWithNDS": {
      "type": "number"
     },
     "Positions": {
      "type": "array",
      "items": {
       "type": "object",
       "required": [
        "PosNo",
        "Price",
        "Cost",
        "Width",
        "Height",
        "Fittings"
       ],
       "properties": {
        "PosNo": {
         "type": "string"
        },
        "Name": {
         "type": "string"
        },
        "Number": {
         "type": "integer"
        },
        "Price": {
         "type": "number"
        },
        "Cost": {
         "type": "number"
        },
        "Width": {
         "type": "number"
        },
        "Height": {
         "type": "number"
        },
        "Arrangement": {
         "type": "integer"
        },
        "Fittings": {
         "type": "object",
         "required": [
          "Sashes"
         ],
         "properties": {
          "Sashes": {
           "type": "array",
           "items": {
            "type": "object",
            "required": [
             "FFB",
             "FFH",
             "Items",
             "MatList"
            ],
            "properties": {
             "FFB": {
              "type": "integer"
             },
             "FFH": {
              "type": "integer"
             },
             "Items": {
              "type": "array",
              "items": {
               "type": "object"
              }
             },
             "MatList": {
              "type": "array",
              "items": {
               "type": "object"
              }
             }
            }
           }
          }
         }
        }
       }
      }
     }
    }
   }
  }
 }
})json";
}
