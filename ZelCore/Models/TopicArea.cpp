/*
 * Registers the six fields of a community area by name and builds an area from a dictionary.
 */
#include "ZelCore/Models/TopicArea.h"

ZEL_DEFINE_CLASS(TopicArea, [](auto& c) {
    c.property("areaid", &TopicArea::areaid, &TopicArea::setAreaid);
    c.property("areaname", &TopicArea::areaname, &TopicArea::setAreaname);
    c.property("iconimgurl", &TopicArea::iconimgurl, &TopicArea::setIconimgurl);
    c.property("areatype", &TopicArea::areatype, &TopicArea::setAreatype);
    c.property("usercount", &TopicArea::usercount, &TopicArea::setUsercount);
    c.property("topiccount", &TopicArea::topiccount, &TopicArea::setTopiccount);
})

std::shared_ptr<TopicArea> TopicArea::createWithDictionaryRepresentation(const ns::Value& dictionary) {
    auto o = create();
    o->initWithDictionaryRepresentation(dictionary);
    return o;
}
