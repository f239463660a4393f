#pragma once

#include <vector>

#include "service/service_reply.h"

// An endpoint that needs the catalogue: it runs on the calculation thread.
struct TServiceRoute
{
    const char* Method;
    const char* Path;
    TServiceReply (*Handler)(const TServiceRequest& request);
};

std::vector<TServiceRoute> CatalogRoutes();
std::vector<TServiceRoute> OrderRoutes();

// The OpenAPI 3 document of every path.
const char* OpenApiDocument();
