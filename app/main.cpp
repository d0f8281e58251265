#include "app/ShowcaseApplication.h"

int main(int argc, char** argv) {
    showcase::ShowcaseApplication application;
    return application.run(argc, argv);
}
